// A small streaming JSON writer for the runner's state file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamrik::run {

class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);
  // Bytes that are not well-formed UTF-8 are written as U+FFFD, so the file always is.
  void String(std::string_view utf8);
  void Int(std::int64_t v);
  void Bool(bool v);
  const std::string& Text() const { return out_; }

 private:
  void Separate();
  void Quote(std::string_view utf8);
  std::string out_;
  bool first_ = true;
  bool after_key_ = false;
};

}  // namespace tamrik::run
