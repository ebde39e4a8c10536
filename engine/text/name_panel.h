// The name entry panel: the player names himself or the person he loves, a family name in
// SecondNameEdit and a given name in FirstNameEdit. OK stores both into two entries of
// mcr, cancel stores nothing; work[0] tells which (0 OK, 1 cancel).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/shell/wait_state.h"

namespace tamrik {

struct Engine;

// Each edit takes at most this many bytes of Shift-JIS (4 full-width characters).
inline constexpr int kNameEditBytes = 8;
// Whether a name fits an edit that holds max_bytes: it has a Shift-JIS form (sjis) of at
// most that many bytes. The control model and every window refuse, as it is typed, a name
// that does not fit; none of them cuts it.
inline bool NameFits(const std::optional<std::string>& sjis, int max_bytes = kNameEditBytes) {
  return sjis && static_cast<int>(sjis->size()) <= max_bytes;
}

// Adds the panel's controls to the engine's control model.
void CreateNamePanel(Engine& e);
// Shows the panel and pauses the scenario; the edits are emptied and the family name has the
// focus. first and second are the mcr entries that the given and the family name go to.
// Does nothing while a wait state is installed.
void OpenNamePanel(Engine& e, std::string_view prompt_utf8, int first, int second);
// Hides the panel, resumes the scenario and forgets the clicks and keys made meanwhile.
void CloseNamePanel(Engine& e);

// A Shift-JIS name without half-width spaces, control characters and full-width spaces. A
// lead byte with no byte after it is dropped.
std::string StripName(std::string_view sjis);

void NameEntryButtonClick(Engine& e);
void NameCancelButtonClick(Engine& e);
void DefNameButtonClick(Engine& e);
// The Enter key in either edit: moves the focus toward the OK button.
void FirstNameEditKeyPress(Engine& e);

// Keeps the interpreter paused while a panel is open.
extern const WaitState IdleProc;

}  // namespace tamrik
