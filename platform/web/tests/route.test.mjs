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
      compared.push({ tick, ...(await page.evaluate((u) => window.tamrik.compareCanvas(u), url)) });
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
