// The engine's memory brought in ahead of need, in the page's idle time. The first write to
// each page of a WebAssembly memory makes the system find and clear a page for it; a tick
// that loads a picture or a piece into memory never used before would pay for that in the
// middle of its frame (milliseconds a megabyte on a slow or virtualised machine). Each page
// is written with the value it holds, so nothing the engine keeps changes; the engine runs
// on this thread too, so no write can meet one of its own.
import { whenIdle } from './idle.js';

const PAGE_BYTES = 4096;
const PAGES_PER_STEP = 64;  // between two looks at the deadline
const RESERVE_MS = 2;       // left of each idle slice

// Walks the engine's whole memory (as large as it is at each slice) once.
export function bringMemoryIn(module) {
  let next = 0;
  const step = (deadline) => {
    const heap = module.HEAPU8;
    while (next < heap.length && deadline.timeRemaining() > RESERVE_MS) {
      const end = Math.min(heap.length, next + PAGES_PER_STEP * PAGE_BYTES);
      for (; next < end; next += PAGE_BYTES) heap[next] = heap[next];
    }
    if (next < module.HEAPU8.length) whenIdle(step);
  };
  whenIdle(step);
}
