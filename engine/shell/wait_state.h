// A wait state: a procedure that the tick calls once per tick while it is installed in
// MainProc. Each has a name, which the runner's state dump shows.
#pragma once

namespace tamrik {

struct Engine;

struct WaitState {
  const char* name;
  void (*run)(Engine&);
};

}  // namespace tamrik
