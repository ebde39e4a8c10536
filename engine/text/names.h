// The names of the title's people: the 19 name macros and the 4 defaults.
#pragma once

namespace tamrik {

struct Engine;

// Sets mcr and defmcr from the names file of the data folder, else from the demo title's.
void LoadTitleNames(Engine& e);

}  // namespace tamrik
