#include "engine/save/game_folder.h"

#include "engine/platform/strings.h"
#include "engine/save/slot_format.h"

namespace tamrik {

std::optional<std::size_t> FindStartupSlot(const std::vector<std::string>& paths,
                                           const std::function<bool(std::size_t)>& has_signature) {
  const std::string slot(kStartupSlotName);
  for (const std::string& candidate : {std::string(kGameFolder) + slot, slot}) {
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

}  // namespace tamrik
