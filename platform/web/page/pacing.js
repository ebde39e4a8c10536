// The engine's pace (a tick every tickMs, 20 ms) from the browser's frame callbacks: the time
// passed is counted out in whole ticks, so a 60 Hz display runs one tick on five frames of six
// and a 144 Hz display one on about every third frame, never two where one is due. After a
// slow frame at most a few ticks are made up, and a long stall (a tab in the background) is
// not made up at all.
const MAX_OWED_TICKS = 5;
const MAX_TICKS_PER_FRAME = 3;

export class Pacer {
  constructor(tickMs) {
    this.tickMs = tickMs;
    this.last = null;
    this.owed = 0;
  }

  // The frame callback's time stamp; returns how many ticks to run now.
  frame(now) {
    if (this.last === null) this.last = now;
    this.owed = Math.min(this.owed + (now - this.last), MAX_OWED_TICKS * this.tickMs);
    this.last = now;
    let ticks = 0;
    while (this.owed >= this.tickMs && ticks < MAX_TICKS_PER_FRAME) {
      this.owed -= this.tickMs;
      ++ticks;
    }
    return ticks;
  }

  // The game stood still (a hidden tab, a message box): the time until now is not owed.
  pause() {
    this.last = null;
    this.owed = 0;
  }
}
