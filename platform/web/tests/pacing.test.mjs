// The page's tick pace on displays of different rates: one second of frames gives 50 ticks,
// never more than one a frame where the display is faster than the engine, and a stall is
// not made up.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Pacer } from '../page/pacing.js';

const TICK_MS = 20;  // the engine's tick

function run(hz, seconds, pacer = new Pacer(TICK_MS), start = 1000) {
  const perFrame = [];
  const frames = Math.round(hz * seconds);
  for (let i = 0; i <= frames; ++i) perFrame.push(pacer.frame(start + (i * 1000) / hz));
  return perFrame;
}

test('every display rate gives the engine its 50 ticks a second', () => {
  for (const hz of [30, 50, 60, 75, 120, 144, 165, 240]) {
    const ticks = run(hz, 10);
    const total = ticks.reduce((a, b) => a + b, 0);
    assert.ok(Math.abs(total - 500) <= 1, `${hz} Hz: ${total} ticks in 10 s`);
    if (hz >= 50) assert.ok(Math.max(...ticks) <= 1, `${hz} Hz: two ticks in one frame`);
    else assert.ok(Math.max(...ticks) <= 2, `${hz} Hz: ${Math.max(...ticks)} ticks in one frame`);
  }
});

test('at 60 Hz one frame in six runs no tick, in a steady pattern', () => {
  const ticks = run(60, 1).slice(1);
  for (let i = 0; i + 6 <= ticks.length; i += 6) {
    assert.equal(ticks.slice(i, i + 6).reduce((a, b) => a + b, 0), 5, `frames ${i}-${i + 5}`);
  }
});

test('a stall is not made up: at most a few ticks follow it', () => {
  const pacer = new Pacer(TICK_MS);
  run(60, 1, pacer);
  assert.ok(pacer.frame(1000 + 1000 + 5000) <= 3, 'five seconds in the background');
  pacer.pause();
  assert.equal(pacer.frame(1000 + 60000), 0, 'after a pause the time until now is not owed');
  assert.equal(pacer.frame(1000 + 60000 + 20), 1);
});
