// Saves that last: the first save asks the browser to keep the page's storage for good and
// the menu says what the browser answered, or that it waits for the answer, offering the
// slot file saved last while the storage is not kept; every slot goes out in one file and
// comes back in one upload, and a truncated or foreign file is refused with its reason and
// changes nothing.
// Needs TAMRIK_BUILD (the desktop build) and TAMRIK_WEB_PAGE (the browser build's page/).
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { open, pageAndBrowser } from './browser.mjs';
import { Driver } from './drive.mjs';
import { OFFSET, route } from './reference.mjs';

const work = mkdtempSync(path.join(os.tmpdir(), 'tamrik-web-saves-'));
const session = pageAndBrowser();

after(() => rmSync(work, { recursive: true, force: true }));

// A page in a profile of its own whose browser answers a request for persistent storage
// with answer, counting the requests; with answer null it answers when the page calls
// window.answerPersist(granted), as a browser that waits for the player does.
async function pageAnswering(answer, errors) {
  const context = await session.browser.createBrowserContext();
  const opened = await open(context, `${session.address}?test`, errors, null, (page) => page.evaluateOnNewDocument((granted) => {
    window.persistRequests = 0;
    navigator.storage.persisted = async () => false;
    navigator.storage.persist = () => {
      ++window.persistRequests;
      return granted === null ? new Promise((resolve) => { window.answerPersist = resolve; }) : Promise.resolve(granted);
    };
  }, answer));
  return { context, page: opened };
}

const keeping = (page) => page.$eval('#storage-kept', (el) => ({ state: el.dataset.state, text: el.textContent }));
// The slot file the menu offers beside it: its name, text and bytes, or null.
const offered = (page) => page.$eval('#slot-offer', async (a) => (a.hidden ? null : {
  name: a.download, text: a.textContent, bytes: Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer())),
}));

// The menu's downloads: the file of all slots, and each slot's own file.
async function downloads(page) {
  return page.evaluate(async () => {
    const bytes = async (a) => Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer()));
    document.getElementById('menu-button').click();
    const all = document.getElementById('download-all');
    const out = { name: all.download, all: await bytes(all), slots: {} };
    for (const a of document.querySelectorAll('#slot-files a')) out.slots[a.download] = await bytes(a);
    document.getElementById('menu-button').click();
    return out;
  });
}

async function upload(page, name, bytes, input = '#archive-input') {
  const file = path.join(work, name);
  writeFileSync(file, bytes);
  await page.evaluate(() => { document.getElementById('menu-note').textContent = ''; });
  await (await page.$(input)).uploadFile(file);
  await page.waitForFunction(() => document.getElementById('menu-note').textContent !== '');
  return page.$eval('#menu-note', (el) => el.textContent);
}

test('the first save asks to keep the storage; all slots go out in one file and come back', async () => {
  const errors = [];
  const { context, page } = await pageAnswering(true, errors);
  assert.equal((await keeping(page)).state, 'not-asked');
  const r = route(work, 'saves');
  await new Driver(page, OFFSET).play(r.events, r.moments.ticks, { nextStop: () => Infinity, at: async () => {} });
  await page.evaluate(() => window.tamrik.persist());
  assert.equal(await page.evaluate(() => window.persistRequests), 1, 'asked once, at the first save');
  assert.deepEqual(await keeping(page), {
    state: 'kept', text: 'セーブの保存: 永続（ブラウザは空き容量が足りなくなっても消しません）',
  });
  assert.equal(await offered(page), null, 'no file offered while the storage is kept');
  const saved = await downloads(page);
  assert.equal(saved.name, 'tamrik-saves.tmks');
  assert.equal(saved.all.length, 6568);
  assert.ok(saved.slots.DATA01, 'the route saved slot 1');
  assert.deepEqual(saved.all.slice(20, 20 + 1088), saved.slots.DATA01, 'DATA01 in the file of all slots');
  await context.close();

  // Another browser profile, refused the persistent storage: the file brings the slots in.
  const other = await pageAnswering(false, errors);
  const before = await downloads(other.page);
  assert.equal(before.slots.DATA01, undefined);
  const archive = Buffer.from(saved.all);
  const refusals = [
    ['cut.tmks', archive.subarray(0, 4000), 'ファイルが途中で切れています。'],
    ['DATA01', Buffer.from(saved.slots.DATA01), 'まとめたセーブファイルではありません。'],
    ['bad.tmks', Buffer.concat([archive.subarray(0, 3000), Buffer.from([archive[3000] ^ 0xff]), archive.subarray(3001)]), 'ファイルが壊れています。'],
  ];
  for (const [name, bytes, reason] of refusals) {
    assert.equal(await upload(other.page, name, bytes), `${name} を読み込めませんでした: ${reason}セーブは変わっていません。`);
    assert.deepEqual(await downloads(other.page), before, `${name} changed nothing`);
  }
  assert.equal(await upload(other.page, 'saves.tmks', archive), 'saves.tmks からセーブを読み込みました。');
  const after = await downloads(other.page);
  assert.deepEqual(after.all, saved.all, 'the same slots, byte for byte');
  assert.deepEqual(after.slots.DATA01, saved.slots.DATA01);
  assert.equal(await other.page.evaluate(() => window.persistRequests), 1, 'bringing slots in asks too');
  assert.equal((await keeping(other.page)).state, 'refused');
  assert.equal((await offered(other.page)).bytes.length, 1088, 'a slot file offered while the storage is not kept');
  // They are in the browser's storage: a reload finds them.
  await other.page.reload({ waitUntil: 'load' });
  await other.page.evaluate(() => window.tamrik.ready);
  assert.deepEqual((await downloads(other.page)).all, saved.all);
  assert.deepEqual(errors, []);
  await other.context.close();
});

test('while the browser has not answered, the menu says it waits and offers the slot file saved last', async () => {
  const errors = [];
  const { context, page } = await pageAnswering(null, errors);
  const slot = (mark) => {
    const bytes = Buffer.alloc(1088);
    Buffer.from('Morvane\0').copy(bytes);
    bytes[600] = mark;
    return bytes;
  };
  // Slot files brought in ask the browser as a save does; DATA02 is written last.
  await upload(page, 'DATA05', slot(5), '#slot-input');
  await page.waitForFunction(() => document.getElementById('storage-kept').dataset.state === 'asking');
  await new Promise((resolve) => setTimeout(resolve, 20));  // a later file time
  await upload(page, 'DATA02', slot(2), '#slot-input');
  assert.deepEqual(await keeping(page), {
    state: 'asking',
    text: 'セーブの保存: 永続保存の許可をブラウザに求め、答えを待っています（ブラウザが尋ねていたら答えてください。それまでは空き容量が足りないとブラウザが消すことがあります）',
  });
  assert.deepEqual(await offered(page), { name: 'DATA02', text: '最後のセーブ（DATA02）をファイルに保存', bytes: Array.from(slot(2)) });
  assert.equal(await page.evaluate(() => window.persistRequests), 1, 'asked once');
  // The player answers the browser: the storage is kept, and no file is offered any more.
  await page.evaluate(() => window.answerPersist(true));
  await page.waitForFunction(() => document.getElementById('storage-kept').dataset.state === 'kept');
  assert.equal(await offered(page), null);
  assert.deepEqual(errors, []);
  await context.close();
});
