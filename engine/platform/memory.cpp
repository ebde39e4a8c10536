#include "engine/platform/memory.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tamrik {

void KeepFreedFramesInHeap() {
#if defined(__GLIBC__)
  // Blocks below 32 MB (the largest threshold the library takes) come from the heap, and up
  // to 128 MB of free memory at its top stays there.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

}  // namespace tamrik
