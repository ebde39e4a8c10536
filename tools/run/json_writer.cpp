/*
 * Appends JSON without spaces to one string and places the commas with two flags instead of a
 * stack of open brackets. The caller has to pair the Begin and End calls and follow each Key with
 * one value, as nothing here checks it.
 */
#include "tools/run/json_writer.h"

#include <cstdio>

namespace tamrik::run {

// Runs before a key or value. A value right after its key takes no comma; otherwise all but the
// first entry of a bracket do, so 1 and 2 in an array give [1,2].
void JsonWriter::Separate() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_) out_ += ',';
  first_ = false;
}

void JsonWriter::BeginObject() {
  Separate();
  out_ += '{';
  first_ = true;
}

void JsonWriter::EndObject() {
  out_ += '}';
  // The bracket just closed is itself an entry of the one around it, so the next entry there needs
  // a comma, even after an empty {}.
  first_ = false;
}

void JsonWriter::BeginArray() {
  Separate();
  out_ += '[';
  first_ = true;
}

void JsonWriter::EndArray() {
  out_ += ']';
  first_ = false;
}

void JsonWriter::Key(std::string_view key) {
  Separate();
  Quote(key);
  out_ += ':';
  after_key_ = true;
}

void JsonWriter::String(std::string_view utf8) {
  Separate();
  Quote(utf8);
}

void JsonWriter::Quote(std::string_view utf8) {
  out_ += '"';
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out_ += buf;
        } else {
          out_ += static_cast<char>(c);
        }
    }
  }
  out_ += '"';
}

void JsonWriter::Int(std::int64_t v) {
  Separate();
  out_ += std::to_string(v);
}

void JsonWriter::Bool(bool v) {
  Separate();
  out_ += v ? "true" : "false";
}

}  // namespace tamrik::run
