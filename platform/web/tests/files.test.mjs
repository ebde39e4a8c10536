// The page's files: slots saved in the page are the desktop's bytes, a desktop slot uploaded
// to the page loads and plays on as in the runner (also after a reload, from the browser's
// storage), and a game folder with names in another letter case plays as the built-in demo.
// Needs TAMRIK_BUILD (the desktop build) and TAMRIK_WEB_PAGE (the browser build's page/).
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { firefox, open, pageAndBrowser } from './browser.mjs';
import { Driver } from './drive.mjs';
import { build, gameDifferences, OFFSET, replay, route } from './reference.mjs';

const work = mkdtempSync(path.join(os.tmpdir(), 'tamrik-web-files-'));

const session = pageAndBrowser();

after(async () => {
  rmSync(work, { recursive: true, force: true });
});

// A page in a browser profile of its own (its own persistent storage).
async function freshPage(errors, query = '?test') {
  const context = await session.browser.createBrowserContext();
  const page = await open(context, `${session.address}${query}`, errors);
  return { context, page };
}

async function playRoute(page, r) {
  const driver = new Driver(page, OFFSET);
  await driver.play(r.events, r.moments.ticks, { nextStop: () => Infinity, at: async () => {} });
  return { driver, state: JSON.parse(await page.evaluate(() => window.tamrik.state())) };
}

// The slot files the page's menu offers for download: { NAME: bytes }.
async function downloadSlots(page) {
  await page.click('#menu-button');
  const files = await page.$$eval('#slot-files a', async (links) => {
    const out = {};
    for (const a of links) out[a.download] = Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer()));
    return out;
  });
  await page.click('#menu-button');
  return Object.fromEntries(Object.entries(files).map(([k, v]) => [k, Buffer.from(v)]));
}

test('saves and a load in the page are the runner\'s, and its slot files the same bytes', async () => {
  const r = route(work, 'saves');
  const reference = replay(r);
  const errors = [];
  const { context, page } = await freshPage(errors);
  const { driver, state } = await playRoute(page, r);
  assert.deepEqual(gameDifferences(state, reference.state), []);
  assert.ok(driver.dialogs >= 1, 'the overwrite was confirmed in the page\'s message box');
  const slots = await downloadSlots(page);
  assert.ok(slots.DATA01, 'slot 1 is offered for download');
  assert.ok(slots.DATA01.equals(readFileSync(path.join(reference.slots, 'DATA01'))), 'DATA01 is byte for byte the runner\'s');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a desktop slot uploaded to the page survives a reload and loads as in the runner', async () => {
  const saves = route(work, 'saves');
  const desktopSlot = readFileSync(path.join(replay(saves).slots, 'DATA01'));
  const r = route(work, 'load', { DATA01: desktopSlot });
  const reference = replay(r, { DATA01: desktopSlot });
  const errors = [];
  const { context, page } = await freshPage(errors);
  const file = path.join(work, 'upload', 'DATA01');
  mkdirSync(path.dirname(file), { recursive: true });
  cpSync(path.join(reference.slots, 'DATA01'), file);
  await (await page.$('#slot-input')).uploadFile(file);
  await page.waitForFunction(() => document.getElementById('menu-note').textContent !== '');
  // The storage is read again at the reload: the slot must come from there.
  await page.reload({ waitUntil: 'load' });
  await page.evaluate(() => window.tamrik.ready);
  const { state } = await playRoute(page, r);
  assert.deepEqual(gameDifferences(state, reference.state), []);
  assert.equal(state.ended, true);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a folder the installer takes for no game is no game in the page either', {
  skip: firefox && 'Firefox\'s WebDriver cannot pick a folder',
}, async () => {
  const cases = [
    // A DATA00 that bears no slot signature.
    { picked: 'NotAGame', folder: 'NotAGame/TAMRIK', slot: Buffer.alloc(1088) },
    // A signed DATA00 further down than TAMRIK/ inside the folder picked.
    { picked: 'Deeper', folder: 'Deeper/Games/TAMRIK', slot: readFileSync(path.join(build, 'demo', 'DATA00')) },
  ];
  for (const c of cases) {
    const copy = path.join(work, c.folder);
    cpSync(path.join(build, 'demo', 'data'), copy, { recursive: true });
    writeFileSync(path.join(copy, 'DATA00'), c.slot);
    const errors = [];
    const { context, page } = await freshPage(errors, '');
    await (await page.$('#folder-input')).uploadFile(path.join(work, c.picked));
    await page.waitForFunction(() => document.getElementById('menu-note').textContent.includes('DATA00'));
    assert.equal(await page.evaluate(() => window.tamrik.game()), 'demo', c.folder);
    assert.deepEqual(errors, [], c.folder);
    await context.close();
  }
});

test('a game folder whose names are in lower case plays as the built-in demo', {
  skip: firefox && 'Firefox\'s WebDriver cannot pick a folder',
}, async () => {
  // The demo title as a player's copy: every folder and file name in lower case.
  const copy = path.join(work, 'MyCopy', 'tamrik');
  cpSync(path.join(build, 'demo', 'data'), copy, { recursive: true });
  cpSync(path.join(build, 'demo', 'DATA00'), path.join(copy, 'DATA00'));
  const lower = (dir) => {
    for (const name of readdirSync(dir)) {
      const from = path.join(dir, name);
      const to = path.join(dir, name.toLowerCase());
      if (from !== to) renameSync(from, to);
      if (statSync(to).isDirectory()) lower(to);
    }
  };
  lower(copy);
  const r = route(work, 'straight');
  const reference = replay(r);
  const errors = [];
  const { context, page } = await freshPage(errors, '');
  await (await page.$('#folder-input')).uploadFile(path.join(work, 'MyCopy'));
  await page.waitForNavigation({ waitUntil: 'load' });
  await page.evaluate(() => window.tamrik.ready);
  assert.equal(await page.evaluate(() => window.tamrik.game()), 'own');
  // The same game in test mode, from the stored copy.
  await page.goto(`${session.address}?test&game=own`, { waitUntil: 'load' });
  await page.evaluate(() => window.tamrik.ready);
  const { state } = await playRoute(page, r);
  assert.deepEqual(gameDifferences(state, reference.state, '/persist/game/'), []);
  assert.deepEqual(errors, []);
  await context.close();
});
