/*
 * Searches a path list in order of preference and asks has_signature only about paths whose name
 * already fits. FindStartupSlotInDrop strips one leading folder at a time, runs FindStartupSlot on
 * the shortened paths and maps the hit back to the caller's list.
 */
#include "engine/save/game_folder.h"

#include <algorithm>

#include "engine/platform/strings.h"
#include "engine/save/slot_format.h"

namespace tamrik {

std::optional<std::size_t> FindStartupSlot(const std::vector<std::string>& paths,
                                           const std::function<bool(std::size_t)>& has_signature) {
  const std::string slot(kStartupSlotName);
  for (const std::string& candidate : {std::string(kGameFolder) + slot, slot}) {
    // The second pass skips exact spellings, so no path is tested twice for one candidate.
    for (const bool exact : {true, false}) {
      for (std::size_t i = 0; i < paths.size(); ++i) {
        const bool named = exact ? paths[i] == candidate
                                 : paths[i] != candidate && EqualNoCase(paths[i], candidate);
        if (named && has_signature(i)) return i;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> FindStartupSlotInDrop(
    const std::vector<std::string>& paths, const std::function<bool(std::size_t)>& has_signature) {
  // The empty base matches every path, so the drop itself is tried before its folders.
  std::vector<std::string> bases{""};
  for (const std::string& p : paths) {
    const std::size_t slash = p.find('/');
    if (slash == std::string::npos) continue;
    const std::string top = p.substr(0, slash + 1);
    if (std::find(bases.begin(), bases.end(), top) == bases.end()) bases.push_back(top);
  }
  for (const std::string& base : bases) {
    std::vector<std::string> inside;
    std::vector<std::size_t> index;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      // The base keeps its slash, so "a/" does not take in "ab/DATA00".
      if (paths[i].compare(0, base.size(), base) != 0) continue;
      inside.push_back(paths[i].substr(base.size()));
      index.push_back(i);
    }
    // Positions in the shortened list differ from those in paths, so index translates them for the
    // callback.
    const auto found =
        FindStartupSlot(inside, [&](std::size_t i) { return has_signature(index[i]); });
    if (found) return index[*found];
  }
  return std::nullopt;
}

}  // namespace tamrik
