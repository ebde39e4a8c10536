// Starting SDL's subsystems the same way wherever the program first needs one.
#pragma once

#include <cstdint>

namespace tamrik::sdl {

// Starts the SDL subsystems in flags (SDL_INIT_...); true when they run. SDL keeps its hands
// off the process's signals: it would otherwise turn SIGINT and SIGTERM into quit events in a
// queue that nobody reads, and the program could no longer be ended by a signal (a session's
// logout, `kill`, a handheld's front end closing the game).
bool StartSubsystem(std::uint32_t flags);

}  // namespace tamrik::sdl
