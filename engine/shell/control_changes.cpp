/*
 * Compares the panel model, position by position, with the copy kept from the last call, and
 * returns the controls that differ.
 */
#include "engine/shell/control_changes.h"

namespace tamrik {

std::vector<const Control*> ControlChanges::Take(const Controls& controls) {
  const std::vector<Control>& now = controls.All();
  std::vector<const Control*> changed;
  if (seen_.size() != now.size()) {
    seen_ = now;
    for (const Control& c : now) changed.push_back(&c);
    return changed;
  }
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i] == seen_[i]) continue;
    seen_[i] = now[i];
    // Points into the model's own vector, so a later Controls::Add may leave it dangling.
    changed.push_back(&now[i]);
  }
  return changed;
}

}  // namespace tamrik
