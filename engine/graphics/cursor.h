// Cursor sprites: numbered image and mask files drawn as the mouse pointer.
#pragma once

#include <string>

namespace tamrik {

struct Engine;

// The file of sprite n: "CSR" + n with at least two digits + suffix + ".BMP".
std::string CursorFileName(int n, bool mask);
// Loads sprite n into SP0 (image) and MS0 (mask); CursorNumber := n. A file that cannot be
// loaded shows the error box and the previous sprite stays in use.
void LoadCursorSprite(Engine& e, int n);

}  // namespace tamrik
