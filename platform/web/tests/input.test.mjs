// The demo played in the page without a mouse: with the keyboard alone through the browser's
// key events, and with a gamepad alone through the Gamepad API (a standard-mapping pad whose
// buttons the test sets between ticks), each from the scripted player's route that the
// runner replays. The page's game ends as the runner's does, with the flags and names of the
// mouse's route; the engine's cursor sprite follows the pointer the keys drive, over the
// system pointer the page hides; the pad's Start opens the menu, which lists the mapping.
// Needs TAMRIK_BUILD (the desktop build) and TAMRIK_WEB_PAGE (the browser build's page/).
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { open, pageAndBrowser } from './browser.mjs';
import { Driver, fakeGamepad, padOverTicks, scriptText } from './drive.mjs';
import { gameDifferences, OFFSET, replay, route } from './reference.mjs';

const work = mkdtempSync(path.join(os.tmpdir(), 'tamrik-web-input-'));
const session = pageAndBrowser();

after(() => rmSync(work, { recursive: true, force: true }));

let mouseState = null;
// The runner's end of the mouse's straight route, which every device reaches.
function mouseEnd() {
  if (!mouseState) mouseState = replay(route(work, 'straight')).state;
  return mouseState;
}

// Runs in the page: the canvas's pixels in a rectangle.
function canvasPixels([left, top, right, bottom]) {
  const data = document.getElementById('screen').getContext('2d')
    .getImageData(left, top, right - left, bottom - top).data;
  return Array.from(data);
}

// Plays the device's route in the page and checks it against the runner's replay. The
// first move to a choice line is watched: the sprite stands at the stop.
async function playWithout(device, moveVerb) {
  const r = route(work, 'straight', {}, device);
  const mouseVerbs = r.events.filter((ev) => !['key', 'pad', 'answer'].includes(ev.verb) &&
    !(ev.verb === 'widget' && ev.args[1] === 'text'));
  assert.deepEqual(mouseVerbs, [], 'no mouse verb in the route');
  const { events, delay } = device === 'pad' ? padOverTicks(r.events) : { events: r.events, delay: 0 };
  const reference = replay({ ...r, text: scriptText(events) }).state;
  assert.equal(reference.ended, true, 'the runner plays the route to its end');

  const errors = [];
  const page = await open(session.browser, `${session.address}?test`, errors, null,
    device === 'pad' ? fakeGamepad : null);
  const driver = new Driver(page, OFFSET);
  // The ticks of the moves between stops; the first one taken in a choice is watched.
  const moves = events.filter((ev) => ev.verb === (device === 'pad' ? 'pad' : 'key') &&
    ev.args[0] === moveVerb && ev.args[1] !== 'up').map((ev) => ev.tick);
  let before = null;
  let watched = null;
  await driver.play(events, r.moments.ticks + delay, {
    nextStop: (t) => Math.min(...(watched ? [] : moves.flatMap((m) => [m - 1, m])).filter((s) => s >= t), Infinity),
    at: async (tick) => {
      if (watched) return;
      if (moves.includes(tick + 1)) {
        const state = JSON.parse(await page.evaluate(() => window.tamrik.state()));
        before = state.main_proc === 'ChoiceProc' ? await page.evaluate(canvasPixels, [0, 0, 640, 480]) : null;
      } else if (before && moves.includes(tick)) {
        const state = JSON.parse(await page.evaluate(() => window.tamrik.state()));
        const area = [state.msx, state.msy, Math.min(640, state.msx + 16), Math.min(480, state.msy + 16)];
        const now = await page.evaluate(canvasPixels, area);
        let changed = 0;
        for (let y = area[1]; y < area[3]; ++y) {
          for (let x = area[0]; x < area[2]; ++x) {
            const i = ((y - area[1]) * (area[2] - area[0]) + (x - area[0])) * 4;
            const j = (y * 640 + x) * 4;
            if (now[i] !== before[j] || now[i + 1] !== before[j + 1] || now[i + 2] !== before[j + 2]) ++changed;
          }
        }
        watched = { tick, state, changed, cursor: await page.$eval('#screen', (c) => c.style.cursor) };
      }
    },
  });
  const state = JSON.parse(await page.evaluate(() => window.tamrik.state()));
  assert.deepEqual(gameDifferences(state, reference), []);
  assert.equal(state.ended, true);
  assert.deepEqual(state.flag, mouseEnd().flag);
  assert.deepEqual(state.mcr, mouseEnd().mcr);

  assert.ok(watched, 'a move between choice lines was watched');
  assert.equal(watched.state.main_proc, 'ChoiceProc');
  assert.equal(watched.state.spf, true, 'the sprite is shown');
  assert.ok(watched.changed > 0, `the sprite is drawn at the stop ${watched.state.msx},${watched.state.msy}`);
  assert.equal(watched.cursor, 'none', 'the system pointer stays hidden');
  assert.equal(driver.dialogs, 0);
  assert.deepEqual(errors, []);
  await page.close();
}

test('the demo plays to its end in the page with the keyboard alone', async () => {
  await playWithout('keyboard', 'down');
});

test('the demo plays to its end in the page with a gamepad alone', async () => {
  await playWithout('pad', 'dpad-down');
});

test("the pad's Start opens the page's menu, which lists the keys and the pad", async () => {
  const errors = [];
  const page = await open(session.browser, `${session.address}?test`, errors, null, fakeGamepad);
  const driver = new Driver(page);
  await driver.advanceTo(5);
  assert.equal(await page.$eval('#menu', (m) => m.hidden), true);
  await driver.apply({ tick: 6, verb: 'pad', args: ['start', 'down'] });
  await driver.advanceTo(6);
  assert.equal(await page.$eval('#menu', (m) => m.hidden), false, 'Start opened the menu');
  const rows = await page.$$eval('#input-map tr', (trs) => trs.map((tr) => tr.textContent));
  for (const words of ['パッド A', 'パッド B', '十字キー', '右スティック', 'パッド Start']) {
    assert.ok(rows.some((row) => row.includes(words)), `the mapping lists ${words}`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});
