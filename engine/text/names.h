// The names of the title's people: the 19 name macros and the 4 defaults of the names the
// player can edit.
//
// They come from the file NAMES.TXT in the data folder (its name is matched without regard
// to letter case). The file is UTF-8, one `key=value` a line:
//
//   # the player and the loved one (given names, then family names)
//   defmcr0=翔太
//   mcr4=健二
//
// - keys `mcr0` to `mcr18` give the 19 name macros, keys `defmcr0` to `defmcr3` the
//   defaults that the name panel's default button offers (key names ignore letter case);
// - a line starting with `#` is a comment, blank lines are ignored, and so are lines with
//   no `=` and unknown keys; spaces and tabs around key and value are dropped, and a
//   carriage return at the end of a line and a byte-order mark at the file's start too;
// - a value must be encodable in Shift-JIS and is cut to 16 bytes there, at a character
//   boundary; a value that cannot be encoded counts as missing;
// - a missing file or key takes the bundled demo title's name (DemoTitleNames); a missing
//   `mcr0`..`mcr3` takes the default of the same entry, so the editable names start equal
//   to their defaults.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/script/script_state.h"

namespace tamrik {

struct Engine;

inline constexpr std::string_view kNamesFile = "NAMES.TXT";

// The names as UTF-8 text.
struct TitleNames {
  std::array<std::string, kMacros> mcr;
  std::array<std::string, 4> defmcr;
};

// The bundled demo title's cast.
const TitleNames& DemoTitleNames();

// The names file's text for a set of names (the demo's NAMES.TXT is this of DemoTitleNames).
std::string FormatNamesFile(const TitleNames& names);

// Sets mcr and defmcr from the names file of the data folder, else from the demo title's.
void LoadTitleNames(Engine& e);

}  // namespace tamrik
