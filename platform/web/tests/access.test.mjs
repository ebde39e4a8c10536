// The page for assistive technology: axe-core finds no serious or critical fault on the page
// with the menu, each panel (name entry, save list, settings) and a message box open. The
// game's own pixels on the canvas are not judged.
// Needs TAMRIK_BUILD (the desktop build) and TAMRIK_WEB_PAGE (the browser build's page/).
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { open, pageAndBrowser } from './browser.mjs';
import { Driver } from './drive.mjs';
import { OFFSET, route } from './reference.mjs';

const work = mkdtempSync(path.join(os.tmpdir(), 'tamrik-web-access-'));
const session = pageAndBrowser();
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

after(async () => {
  rmSync(work, { recursive: true, force: true });
});

// The serious and critical faults axe-core finds, as "rule: element" lines.
async function faults(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: axePath });
  const found = await page.evaluate(async () => {
    const result = await window.axe.run({ exclude: [['#screen']] }, { resultTypes: ['violations'] });
    return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')}`));
  });
  return found;
}

test('no serious or critical fault with the menu, each panel and a message box open', async () => {
  const r = route(work, 'saves');
  const nameTick = r.events.find((e) => e.verb === 'widget').tick;
  const saveTick = r.events.find((e) => e.verb === 'widget' && e.args[0] === 'SaveList').tick;
  const errors = [];
  let page = await open(session.browser, `${session.address}?test`, errors);
  const driver = new Driver(page, OFFSET);
  const seen = {};
  const check = async (what, selector) => {
    assert.ok(await page.$(`${selector}:not([hidden])`), `${what} is open`);
    seen[what] = await faults(page);
  };
  await driver.play(r.events, saveTick - 1, {
    nextStop: (t) => Math.min(...[nameTick - 1, saveTick - 1].filter((s) => s >= t), Infinity),
    at: async (tick) => {
      if (tick === nameTick - 1) {
        // Each edit is named by the word of the help label over it (in the page's idle time).
        const names = await page.waitForFunction(() => {
          const all = ['SecondNameEdit', 'FirstNameEdit'].map((id) => document.getElementById(id)?.getAttribute('aria-label'));
          return all.every(Boolean) && all;
        });
        assert.deepEqual(await names.jsonValue(), ['苗字', '名前']);
        await check('name entry', '#NamePanel');
      }
      if (tick === saveTick - 1) await check('save list', '#SavePanel');
    },
  });
  await page.click('#menu-button');
  await check('menu', '#menu');
  await page.keyboard.press('Escape');
  await page.close();

  // The settings panel opens on a second right click on the title.
  page = await open(session.browser, `${session.address}?test`, errors);
  await page.evaluate(() => window.tamrik.advance(40));
  for (let i = 0; i < 2; ++i) {
    await page.mouse.click(100, 100, { button: 'right' });
    await page.evaluate(() => window.tamrik.advance(2));
  }
  await page.waitForSelector('#SpeedSpin .spin-field[aria-labelledby]');
  await check('settings', '#ConfigPanel');
  assert.equal(await page.$eval('#SpeedSpin .spin-field', (el) => el.getAttribute('aria-labelledby')), 'SpeedLabel');
  await page.click('#EndButton');
  await page.waitForSelector('dialog#message-box[open]');
  await check('message box', 'dialog#message-box');
  await (await page.$('dialog#message-box[open] button[data-answer="Cancel"]')).click();
  assert.deepEqual(seen, { 'name entry': [], 'save list': [], menu: [], settings: [], 'message box': [] });
  assert.deepEqual(errors, []);
  await page.close();
});
