// How the process's heap treats the engine's large pixel buffers.
#pragma once

namespace tamrik {

// Every picture change, text and animation frame allocates and frees buffers of a frame's
// size. By default the C library hands such blocks back to the kernel when they are freed
// and the next one is faulted in again page by page, which costs more than the drawing
// itself. This keeps freed blocks in the heap for reuse. Idempotent; a no-op where the C
// library offers no such setting.
void KeepFreedFramesInHeap();

}  // namespace tamrik
