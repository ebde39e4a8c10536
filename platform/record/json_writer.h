// A small streaming JSON writer: the state file of a run and the page's panel controls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamrik::record {

class JsonWriter {
 public:
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  void Key(std::string_view key);
  // Bytes that are not well-formed UTF-8 are written as U+FFFD, so the file always is.
  void String(std::string_view utf8);
  void Int(std::int64_t v);
  void Bool(bool v);
  const std::string& Text() const { return out_; }

 private:
  void Separate();
  void Open(char bracket);
  void Close(char bracket);
  void Quote(std::string_view utf8);
  std::string out_;
  bool first_ = true;
  bool after_key_ = false;
};

}  // namespace tamrik::record
