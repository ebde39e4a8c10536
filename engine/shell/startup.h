// Start-up and shutdown of the engine, and the player's two ways to quit.
#pragma once

#include <optional>
#include <string>

namespace tamrik {

struct Engine;

struct StartupOptions {
  std::string exe_folder;               // ExePath: the folder of the slot files, ending in '/'
  std::optional<std::string> data_dir;  // DatPath given directly instead of the settings file
};

// The start-up sequence. Returns false when the program ended during it (refusal, a
// picture or scenario that cannot be loaded); shell.exit_code then tells how.
bool FormCreate(Engine& e, const StartupOptions& options);

// Frees the surfaces and ends the program with exit code 0. Does not return: it throws
// ShutdownSignal, which the event handler running the engine catches.
[[noreturn]] void Shutdown(Engine& e);

// The window is asked to close; returns whether it may.
bool FormCloseQuery(Engine& e);
// The quit button of the settings panel.
void EndButtonClick(Engine& e);

// The system cursor's display count is stepped until the pointer shows or hides.
void ShowSystemCursor(Engine& e);
void HideSystemCursor(Engine& e);

}  // namespace tamrik
