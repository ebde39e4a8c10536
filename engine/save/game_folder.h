// The rule that finds a game folder, shared by every place a player hands over a game: the
// installer's folder and disc-image media and the browser page's folder picked or dropped.
// The folder given holds the game folder TAMRIK/ or is the game folder itself; a game folder
// is known by its start-up slot DATA00 beginning with the slot signature. Names match in any
// letter case; a DATA00 further down is an ordinary file of the game.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamrik {

// The game folder's name on a medium, beside the installer and inside an install folder.
inline constexpr std::string_view kGameFolder = "TAMRIK/";

// Among paths (files inside the folder given, relative to it, '/' between names), the index of
// the start-up slot that makes a game folder: TAMRIK/DATA00, else DATA00 at the top, the first
// whose bytes has_signature(index) says begin with the slot signature; a name spelled exactly
// goes before its other spellings. Nullopt when none does. The game folder is the slot's path
// without its last name.
std::optional<std::size_t> FindStartupSlot(const std::vector<std::string>& paths,
                                           const std::function<bool(std::size_t)>& has_signature);

// The same over the files of a drop (a folder picked or dropped in a browser, which comes
// with its own name in front of its files): the folder given is the drop itself, else each
// folder at its top in the order of the list. The index is in paths.
std::optional<std::size_t> FindStartupSlotInDrop(
    const std::vector<std::string>& paths, const std::function<bool(std::size_t)>& has_signature);

}  // namespace tamrik
