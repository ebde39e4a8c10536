// Work for the page's idle time, between frames: fn gets a deadline whose timeRemaining()
// says how long it may run (timeout: the most milliseconds it may wait for idle time).
// Where the browser has no idle callbacks, a timer stands in with a fixed slice.
const FALLBACK_SLICE_MS = 8;

export function whenIdle(fn, { timeout } = {}) {
  if (globalThis.requestIdleCallback) return requestIdleCallback(fn, timeout ? { timeout } : undefined);
  return setTimeout(() => fn({ didTimeout: false, timeRemaining: () => FALLBACK_SLICE_MS }), 50);
}
