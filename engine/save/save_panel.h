// The save and load panel: six slot lines, the save or load button and the close button.
#pragma once

#include <string>
#include <string_view>

namespace tamrik {

struct Engine;
struct SlotFile;

// Adds the panel's controls and binds their handlers.
void CreateSavePanel(Engine& e);
// Lists the six player slots and shows the panel for saving or loading (save.savemode);
// the interpreter waits until it closes.
void OpenSavePanel(Engine& e);
// Hides the panel and lets the interpreter go on.
void CloseSavePanel(Engine& e);

void SaveButtonClick(Engine& e);
void SaveCancelButtonClick(Engine& e);

// Two full-width characters for v: a full-width blank and the digit below 10, else the
// last two digits (UTF-8).
std::string WideNumber(int v);
// s right-aligned in w bytes with ASCII blanks; unchanged when it is w bytes or longer.
std::string PadName(std::string_view s, std::size_t w);
// The last modification time of a file as "yyyy/mm/dd hh:mm:ss" in local time, or
// "--/--/-- --:--:--" when it cannot be read.
std::string FileDateText(const std::string& path);
// The list line of a slot (UTF-8).
std::string SlotLine(Engine& e, const SlotFile& slot, const std::string& path);

}  // namespace tamrik
