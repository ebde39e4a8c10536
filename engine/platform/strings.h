// Small string helpers for names and text files: ASCII letter case and blanks. Letters
// outside ASCII (Shift-JIS bytes, UTF-8) are left as they are.
#pragma once

#include <string>
#include <string_view>

namespace tamrik {

// Whether two names are equal but for the letter case of ASCII letters.
bool EqualNoCase(std::string_view a, std::string_view b);

// The text with ASCII letters in upper case, or in lower case.
std::string AsciiUpper(std::string_view s);
std::string AsciiLower(std::string_view s);

// The text without the spaces, tabs, carriage returns and line feeds at its ends.
std::string_view Trim(std::string_view s);

}  // namespace tamrik
