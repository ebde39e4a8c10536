/*
 * Sets a hint before starting the subsystems, because SDL reads it during initialisation.
 */
#include "platform/sdl_common/sdl_subsystem.h"

#include <SDL.h>

namespace tamrik::sdl {

bool StartSubsystem(std::uint32_t flags) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return SDL_InitSubSystem(flags) == 0;
}

}  // namespace tamrik::sdl
