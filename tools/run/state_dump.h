// The runner's state file: the engine's state as one JSON object.
#pragma once

#include <string>

namespace tamrik::headless {
class HeadlessEngine;
}

namespace tamrik::run {

std::string StateJson(tamrik::headless::HeadlessEngine& h);

}  // namespace tamrik::run
