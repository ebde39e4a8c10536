// The page's panels: every control of the name entry stands where the engine's model puts
// it, scaled with the canvas, and the name edits take Japanese through an input method (the
// text under composition reaches the game only when it is committed; a character without a
// Shift-JIS form or too long for the edit is refused as the game's own edit refuses it, and the
// edit shows the game's text again); the help label's words stand over their edits.
// Needs TAMRIK_BUILD (the desktop build) and TAMRIK_WEB_PAGE (the browser build's page/).
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { firefox, open, pageAndBrowser } from './browser.mjs';
import { Driver } from './drive.mjs';
import { OFFSET, route } from './reference.mjs';

const work = mkdtempSync(path.join(os.tmpdir(), 'tamrik-web-panels-'));
// A window of twice the canvas's size: the page scales everything by 2.
const session = pageAndBrowser({ width: 1280, height: 960 });
let page;
const errors = [];

before(async () => {
  await session.ready;
  page = await open(session.browser, `${session.address}?test`, errors);
  // The straight route up to the first name entry (its names are typed at tick 93).
  const r = route(work, 'straight');
  const nameTick = r.events.find((e) => e.verb === 'widget').tick;
  await new Driver(page, OFFSET).play(r.events.filter((e) => e.tick < nameTick), nameTick - 1,
    { nextStop: () => Infinity, at: async () => {} });
});

after(async () => {
  rmSync(work, { recursive: true, force: true });
});

const model = async () => Object.fromEntries((await page.evaluate(() => window.tamrik.controls())).controls.map((c) => [c.name, c]));

test('the name entry\'s controls stand at the model\'s pixels, scaled with the canvas', async () => {
  const controls = await model();
  assert.equal(controls.NamePanel.visible, true, 'the name entry is open');
  const canvas = await page.$eval('#screen', (c) => {
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, scale: r.width / 640 };
  });
  assert.equal(canvas.scale, 2);
  const absolute = (c) => {
    let [x, y] = c.bounds;
    for (let p = controls[c.parent]; p; p = controls[p.parent]) {
      x += p.bounds[0];
      y += p.bounds[1];
    }
    return [x, y];
  };
  const shown = Object.values(controls).filter((c) => c.visible &&
    (c.name === 'NamePanel' || c.parent === 'NamePanel'));
  assert.ok(shown.length >= 4);
  for (const c of shown) {
    const box = await page.$eval(`#${c.name}`, (el) => {
      const r = el.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    });
    const [x, y] = absolute(c);
    const want = [canvas.left + x * 2, canvas.top + y * 2];
    assert.deepEqual(box.slice(0, 2).map(Math.round), want.map(Math.round), `${c.name} at ${c.bounds}`);
    if (c.bounds[2] > c.bounds[0]) {
      const size = [(c.bounds[2] - c.bounds[0]) * 2, (c.bounds[3] - c.bounds[1]) * 2];
      assert.deepEqual(box.slice(2).map(Math.round), size, `${c.name} size`);
    }
  }
});

test('the help label keeps its spaces: each word stands over its edit, its glyphs whole', async () => {
  const label = await page.$eval('#NameHelpLabel', (el) => {
    const range = document.createRange();
    const text = el.firstChild;
    range.setStart(text, text.length - 2);
    range.setEnd(text, text.length);
    return { name: range.getBoundingClientRect().left, overflow: el.scrollHeight - el.clientHeight };
  });
  const edit = await page.$eval('#FirstNameEdit', (el) => el.getBoundingClientRect().left);
  assert.ok(Math.abs(label.name - edit) < 12, `名前 at ${label.name}, its edit at ${edit}`);
  assert.ok(label.overflow <= 1, `the label overflows by ${label.overflow} px`);  // a pixel of rounding
});

test('a name edit takes Japanese through an input method', {
  skip: firefox && 'Firefox\'s WebDriver has no input method',
}, async () => {
  const before = (await model()).FirstNameEdit.caption;
  await page.focus('#FirstNameEdit');
  await page.$eval('#FirstNameEdit', (el) => el.select());
  const cdp = await page.createCDPSession();
  await cdp.send('Input.imeSetComposition', { text: 'はる', selectionStart: 2, selectionEnd: 2 });
  assert.equal((await model()).FirstNameEdit.caption, before, 'nothing reaches the game while composing');
  await cdp.send('Input.insertText', { text: 'ハル' });
  assert.equal((await model()).FirstNameEdit.caption, 'ハル');
  assert.equal(await page.$eval('#FirstNameEdit', (el) => el.value), 'ハル');
  // A commit longer than the edit holds (10 bytes into 8) is refused whole: the game keeps
  // its name and the edit shows it; one that fits exactly (8 bytes) is taken.
  await page.$eval('#FirstNameEdit', (el) => el.select());
  await cdp.send('Input.insertText', { text: 'あいうえお' });
  await page.evaluate(() => window.tamrik.advance(0));
  assert.equal((await model()).FirstNameEdit.caption, 'ハル');
  await page.evaluate(() => window.tamrik.advance(1));
  assert.equal(await page.$eval('#FirstNameEdit', (el) => el.value), 'ハル');
  await page.$eval('#FirstNameEdit', (el) => el.select());
  await cdp.send('Input.insertText', { text: 'あいうえ' });
  assert.equal((await model()).FirstNameEdit.caption, 'あいうえ');
  await page.$eval('#FirstNameEdit', (el) => el.select());
  await cdp.send('Input.insertText', { text: 'ハル' });
  // A character that the game's text cannot hold: the game keeps its name and the edit shows it.
  await page.keyboard.sendCharacter('😀');
  await page.evaluate(() => window.tamrik.advance(0));
  assert.equal((await model()).FirstNameEdit.caption, 'ハル');
  await page.evaluate(() => window.tamrik.advance(1));
  assert.equal(await page.$eval('#FirstNameEdit', (el) => el.value), 'ハル');
  assert.deepEqual(errors, []);
});

test('a name longer than its edit holds is refused whole, as the game\'s own edit refuses it', async () => {
  const cases = [
    ['あいうえお', false], // 10 bytes
    ['あいうえ', true], // 8 bytes: the edit's limit
    ['ABCDEFGHI', false], // 9 bytes
    ['ABCDEFGH', true],
    ['ｱｲｳｴｵｶｷｸｹ', false], // 9 one-byte characters
    ['あいうえa', false],
  ];
  for (const [text, taken] of cases) {
    const before = (await model()).SecondNameEdit.caption;
    await page.$eval('#SecondNameEdit', (el, t) => {
      el.value = t;
      el.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: t }));
    }, text);
    await page.evaluate(() => window.tamrik.advance(1));
    const expected = taken ? text : before;
    assert.equal((await model()).SecondNameEdit.caption, expected, text);
    assert.equal(await page.$eval('#SecondNameEdit', (el) => el.value), expected, text);
  }
  assert.deepEqual(errors, []);
});

test("Tab and Shift+Tab walk the name entry's controls in the engine's tab order, both ways, round, keeping the typed name", async () => {
  const typed = (await model()).FirstNameEdit.caption;
  const order = Object.values(await model())
    .filter((c) => c.parent === 'NamePanel' && c.visible && c.kind !== 'label' && c.kind !== 'panel')
    .sort((a, b) => a.tab_order - b.tab_order)
    .map((c) => c.name);
  assert.ok(order.length >= 4, `the name entry's stops: ${order}`);
  await page.focus(`#${order[0]}`);
  const walk = async (key, shift) => {
    const seen = [];
    for (let i = 0; i < order.length; ++i) {
      if (shift) await page.keyboard.down('Shift');
      await page.keyboard.press(key);
      if (shift) await page.keyboard.up('Shift');
      await page.evaluate(() => window.tamrik.advance(1));
      const focus = (await page.evaluate(() => window.tamrik.controls())).focus;
      assert.equal(await page.evaluate(() => document.activeElement.id), focus, 'the page shows the model\'s stop');
      seen.push(focus);
    }
    return seen;
  };
  assert.deepEqual(await walk('Tab', false), [...order.slice(1), order[0]], 'Tab goes round in the tab order');
  assert.deepEqual(await walk('Tab', true), [...order].reverse(), 'Shift+Tab goes back round');
  assert.equal((await model()).FirstNameEdit.caption, typed, 'the typed name stays');
  assert.deepEqual(errors, []);
});
