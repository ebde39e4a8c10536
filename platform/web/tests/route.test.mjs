// The demo's straight-through route played on the page in headless Chromium with the same
// input as the desktop's end-to-end test, compared with the headless runner: the same state
// file at the end, the same pictures at the same ticks (text may differ in its glyphs, not in
// its cells), and no error in the browser's console.
// Needs TAMRIK_BUILD (the desktop build) and TAMRIK_WEB_PAGE (the browser build's page/).
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { open, pageAndBrowser } from './browser.mjs';
import { Driver } from './drive.mjs';
import { gameDifferences, OFFSET, replay, route } from './reference.mjs';

const work = mkdtempSync(path.join(os.tmpdir(), 'tamrik-web-route-'));

const session = pageAndBrowser({ mounts: { '/ref/': work } });

after(async () => {
  rmSync(work, { recursive: true, force: true });
});

// Runs in the page: compares its canvas with a reference picture (a PNG of the same size):
// how many pixels differ, by how much at most in one channel, and where.
async function compareCanvas(url) {
  const img = new Image();
  img.src = url;
  await img.decode();
  const screen = document.getElementById('screen');
  const { width, height } = screen;
  if (img.width !== width || img.height !== height) return { size: false };
  const c = document.createElement('canvas');
  c.width = width;
  c.height = height;
  const cx = c.getContext('2d', { willReadFrequently: true });
  cx.drawImage(img, 0, 0);
  const want = cx.getImageData(0, 0, width, height).data;
  const have = screen.getContext('2d').getImageData(0, 0, width, height).data;
  let different = 0;
  let maxDelta = 0;
  const box = [width, height, 0, 0];
  for (let i = 0; i < width * height; ++i) {
    let d = 0;
    for (let k = 0; k < 3; ++k) d = Math.max(d, Math.abs(want[i * 4 + k] - have[i * 4 + k]));
    if (!d) continue;
    ++different;
    maxDelta = Math.max(maxDelta, d);
    const x = i % width;
    const y = Math.floor(i / width);
    box[0] = Math.min(box[0], x);
    box[1] = Math.min(box[1], y);
    box[2] = Math.max(box[2], x + 1);
    box[3] = Math.max(box[3], y + 1);
  }
  return { size: true, different, maxDelta, box: different ? box : null, total: width * height };
}

test('the demo route plays in the page as in the runner', async () => {
  const r = route(work, 'straight');
  // The title, the first name entry, the pick in the club room, the telescope animation and
  // the ending card (the first and the last show no text).
  const shots = [20, 94, r.moments.pick, r.moments.anime + 3, r.moments.end];
  const reference = replay(r, {}, shots).state;
  const errors = [];
  const page = await open(session.browser, `${session.address}?test`, errors);
  const driver = new Driver(page, OFFSET);
  const compared = [];
  await driver.play(r.events, r.moments.ticks, {
    nextStop: (t) => Math.min(...shots.filter((s) => s >= t), Infinity),
    at: async (tick) => {
      if (!shots.includes(tick)) return;
      const url = `/ref/${path.relative(work, r.dir)}/shot-${tick}.png`;
      compared.push({ tick, ...(await page.evaluate(compareCanvas, url)) });
      // TAMRIK_WEB_SHOTS=DIR keeps the page's pictures and the runner's for a look.
      if (process.env.TAMRIK_WEB_SHOTS) {
        const dir = process.env.TAMRIK_WEB_SHOTS;
        await (await page.$('#screen')).screenshot({ path: path.join(dir, `page-${tick}.png`) });
        copyFileSync(path.join(r.dir, `shot-${tick}.png`), path.join(dir, `runner-${tick}.png`));
      }
    },
  });
  const state = JSON.parse(await page.evaluate(() => window.tamrik.state()));
  assert.deepEqual(gameDifferences(state, reference), []);
  assert.equal(state.ended, true);
  assert.equal(compared.length, shots.length, 'every picture was compared');
  for (const c of compared) {
    assert.ok(c.size, `tick ${c.tick}: the canvas has the picture's size`);
    // Only glyph pixels may differ (a few percent of the picture at most); a picture without
    // text is the very same.
    const withText = c.tick !== shots[0] && c.tick !== r.moments.end;
    assert.ok(c.different <= (withText ? c.total * 0.03 : 0), `tick ${c.tick}: ${c.different} pixels differ in ${c.box}`);
  }
  assert.equal(driver.dialogs, 0);
  assert.deepEqual(errors, []);
  await page.close();
});
