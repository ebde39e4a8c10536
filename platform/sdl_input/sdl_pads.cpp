/*
 * Turns SDL's controller events into the engine's button and stick calls, with one reader serving
 * two modes. Poll gives Read the engine, and events are applied at once. TakePressesForBox gives
 * it none: presses go to the caller's list, while releases and stick movements are kept as debts
 * that the next Poll settles before reading anything new. Only presses handed to the engine enter
 * held_, so only those are ever released to it.
 */
#include "platform/sdl_input/sdl_pads.h"

#include <SDL.h>

#include <optional>
#include <utility>

#include "engine/input/input_actions.h"
#include "engine/shell/engine.h"
#include "engine/shell/front_end.h"
#include "platform/sdl_common/sdl_subsystem.h"

namespace tamrik::sdl {
namespace {

std::optional<PadButton> ButtonOf(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    // Other buttons, such as the guide button and the stick clicks, have no counterpart here and
    // are dropped by Read.
    default: return std::nullopt;
  }
}

// The 16-bit range is lopsided, so each side has its own divisor: -32768 gives exactly -1 and
// 32767 exactly 1.
float Deflection(Sint16 v) { return v < 0 ? v / 32768.0f : v / 32767.0f; }

}  // namespace

Pads::Pads() {
  // Pads keep reporting while the window is in the background, as a handheld's do.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  started_ = StartSubsystem(SDL_INIT_GAMECONTROLLER);
}

Pads::~Pads() {
  // The pads are closed while the subsystem that opened them is still running.
  for (const auto& [id, pad] : open_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Pads::Poll(Engine& e) {
  if (!started_) return;
  Deliver([&] {
    // Debts are settled before new events are read: a button let go during a box may be pressed
    // again in those events, and a late release would end the new press.
    for (PadButton b : owed_releases_) ReleasePadButton(e, b);
    owed_releases_.clear();
    // The flag does not say which stick moved, so both are sent; axes_ holds the latest values, so
    // many movements become one call per stick.
    if (std::exchange(sticks_owed_, false)) {
      MovePadStick(e, PadStick::Left, Axis(SDL_CONTROLLER_AXIS_LEFTX),
                   Axis(SDL_CONTROLLER_AXIS_LEFTY));
      MovePadStick(e, PadStick::Right, Axis(SDL_CONTROLLER_AXIS_RIGHTX),
                   Axis(SDL_CONTROLLER_AXIS_RIGHTY));
    }
  });
  Read(&e, nullptr);
}

float Pads::Axis(int sdl_axis) const {
  const auto it = axes_.find(sdl_axis);
  return it == axes_.end() ? 0.0f : it->second;
}

std::vector<PadButton> Pads::TakePressesForBox() {
  std::vector<PadButton> presses;
  if (started_) Read(nullptr, &presses);
  return presses;
}

// Exactly one of the two pointers is set: without an engine a press is written through box_presses
// unchecked.
void Pads::Read(Engine* e, std::vector<PadButton>* box_presses) {
  SDL_GameControllerUpdate();
  // A button held when the box opened and let go during it is queued here, then released by the
  // next Poll.
  const auto release = [&](PadButton b) {
    if (e) ReleasePadButton(*e, b);
    else owed_releases_.push_back(b);
  };
  SDL_Event ev;
  // Only controller event types are taken out; other events stay in SDL's queue.
  while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                        SDL_CONTROLLERDEVICEREMAPPED) > 0) {
    Deliver([&] {
      switch (ev.type) {
        case SDL_CONTROLLERDEVICEADDED:
          if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) {
            // An added event carries a device index, but later events carry the instance id, so
            // the map needs the id of the opened pad.
            open_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
          }
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          if (auto it = open_.find(ev.cdevice.which); it != open_.end()) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            open_.erase(it);
            // A pad taken away lets go of what it held.
            for (int b : held_[ev.cdevice.which]) release(static_cast<PadButton>(b));
            held_.erase(ev.cdevice.which);
            // One value per axis is shared by all pads, so clearing them centres both sticks.
            axes_.clear();
            if (e) {
              MovePadStick(*e, PadStick::Left, 0, 0);
              MovePadStick(*e, PadStick::Right, 0, 0);
            } else {
              sticks_owed_ = true;
            }
          }
          break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
          if (const auto b = ButtonOf(ev.cbutton.button)) {
            auto& held = held_[ev.cbutton.which];
            if (ev.type == SDL_CONTROLLERBUTTONDOWN) {
              if (e) {
                held.insert(static_cast<int>(*b));
                PressPadButton(*e, *b);
              } else {
                // The press is left out of held_, so its release finds nothing to erase and the
                // engine hears of neither.
                box_presses->push_back(*b);
              }
            } else if (held.erase(static_cast<int>(*b))) {
              release(*b);
            }
          }
          break;
        case SDL_CONTROLLERAXISMOTION: {
          axes_[ev.caxis.axis] = Deflection(ev.caxis.value);
          if (!e) {
            sticks_owed_ = true;
          } else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                     ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            // An event carries one axis but the engine takes a stick as a pair, so the other half
            // comes from axes_. Trigger axes match neither stick and are not passed on.
            MovePadStick(*e, PadStick::Left, Axis(SDL_CONTROLLER_AXIS_LEFTX),
                         Axis(SDL_CONTROLLER_AXIS_LEFTY));
          } else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX ||
                     ev.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) {
            MovePadStick(*e, PadStick::Right, Axis(SDL_CONTROLLER_AXIS_RIGHTX),
                         Axis(SDL_CONTROLLER_AXIS_RIGHTY));
          }
          break;
        }
        default:
          break;
      }
    });
  }
}

}  // namespace tamrik::sdl
