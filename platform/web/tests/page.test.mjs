// The page's own behaviour: the game ticks from the browser's frame callback while its tab
// is shown, and stands still, its music's audio clock with it, while the tab is in the
// background; no control of the menu stops it, and the page says so once the game has
// really ended; a finger's tap is a click.
// Needs TAMRIK_WEB_PAGE (the browser build's page/).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { open, pageAndBrowser } from './browser.mjs';


const session = pageAndBrowser();

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('the game ticks while its tab is shown and stands still in the background', async () => {
  const errors = [];
  // The page gets no idle time until the tab is in the background, as on a busy machine: the
  // music's output, which the page makes in idle time, is then made there.
  const page = await open(session.browser, session.address, errors, null, (p) => p.evaluateOnNewDocument(() => {
    const held = [];
    const request = window.requestIdleCallback.bind(window);
    window.requestIdleCallback = (fn, options) => {
      if (!document.hidden) held.push([fn, options]);
      else request(fn, options);
    };
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) held.splice(0).forEach(([fn, options]) => request(fn, options));
    });
  }));
  const ticks = () => page.evaluate(() => window.tamrik.advance(0));
  const waitForTicks = async (more) => {
    const from = await ticks();
    await page.waitForFunction((n) => window.tamrik.tickTimes().length >= n, { timeout: 30000 },
      (await page.evaluate(() => window.tamrik.tickTimes().length)) + more);
    return (await ticks()) - from;
  };
  assert.ok(await waitForTicks(10) >= 10, 'the game ticks by itself');

  const other = await session.browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden);
  const hidden = await ticks();
  await sleep(500);
  assert.equal(await ticks(), hidden, 'no tick while the tab is in the background');
  await page.waitForFunction(() => globalThis.tamrikMusic.existingContext?.state === 'suspended',
    { timeout: 10000 });
  await sleep(200);
  assert.equal(await page.evaluate(() => globalThis.tamrikMusic.existingContext.state), 'suspended');

  await page.bringToFront();
  await page.waitForFunction(() => !document.hidden);
  assert.ok(await waitForTicks(10) >= 10, 'the game goes on when the tab comes back');
  await other.close();
  assert.deepEqual(errors, []);
});

test('the menu\'s controls leave the game ticking; the ended notice shows once it ends', async () => {
  const errors = [];
  const page = await open(session.browser, session.address, errors);
  const count = () => page.evaluate(() => window.tamrik.tickTimes().length);
  const goesOn = async (where) => {
    const from = await count();
    await page.waitForFunction((n) => window.tamrik.tickTimes().length >= n, { timeout: 10000 }, from + 10)
      .catch(() => assert.fail(`${where}: the game stopped ticking`));
  };
  const status = () => page.$eval('#status', (el) => ({ text: el.textContent, shown: getComputedStyle(el).display !== 'none' }));
  await page.mouse.click(320, 240);  // sound starts with the first click
  await goesOn('after the first click');
  assert.equal((await status()).shown, false, 'the sound notice is gone');

  await page.click('#menu-button');
  const b = await (await page.$('#volume')).boundingBox();
  const y = b.y + b.height / 2;
  await page.mouse.move(b.x + b.width - 2, y);
  await page.mouse.down();
  await page.mouse.move(b.x + b.width / 2, y, { steps: 4 });
  await page.mouse.up();
  await goesOn('after dragging the slider');
  await page.mouse.click(b.x + 4, y);
  await goesOn('after a click on the slider');
  await page.focus('#volume');
  await page.keyboard.press('ArrowRight');
  await goesOn('after an arrow key on the slider');
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#menu', (m) => m.hidden), true, 'Escape closes the menu');
  await page.click('#menu-button');
  await page.mouse.click(100, 400);
  assert.equal(await page.$eval('#menu', (m) => m.hidden), true, 'a click beside it closes the menu');
  await goesOn('after the menu');
  const volume = await page.$eval('#volume', (el) => Number(el.value));
  assert.equal(JSON.parse(await page.evaluate(() => window.tamrik.state())).options.music_volume, volume);

  // The settings panel (a second right click) and its end button, confirmed.
  for (let i = 0; i < 2; ++i) {
    await page.mouse.click(100, 100, { button: 'right' });
    await goesOn('after a right click');
  }
  await page.waitForSelector('#EndButton:not([disabled])', { visible: true });
  // A sound source clicked shows as chosen at once, and the one before as no longer.
  const radios = () => page.$$eval('.control-radio input', (all) => all.map((r) => r.checked));
  const before = await radios();
  const other = before.indexOf(false);
  await page.click(`.control-radio:nth-of-type(${other + 1}) input`);
  await goesOn('after a sound source');
  assert.deepEqual(await radios(), before.map((_, i) => i === other));
  await page.click('#EndButton');
  await (await page.waitForSelector('dialog#message-box[open] button[data-answer="OK"]')).click();
  await page.waitForFunction(() => document.body.classList.contains('ended'));
  assert.deepEqual(await status(), { text: 'ゲームは終了しました。ページを読み込み直すと最初から始まります。', shown: true });
  assert.deepEqual(errors, []);
  await page.close();
});

test('a tap of a finger on the canvas is a click', async () => {
  const errors = [];
  const page = await open(session.browser, `${session.address}?test`, errors);
  // The title waits for a click once its picture stands.
  await page.evaluate(() => window.tamrik.advance(40));
  const state = async () => JSON.parse(await page.evaluate(() => window.tamrik.state()));
  assert.equal((await state()).main_proc, 'ClickWaitProc');
  await page.touchscreen.tap(320, 240);
  await page.evaluate(() => window.tamrik.advance(1));
  assert.notEqual((await state()).main_proc, 'ClickWaitProc');
  assert.deepEqual(errors, []);
  await page.close();
});
