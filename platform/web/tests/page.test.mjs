// The page's own behaviour: the game ticks from the browser's frame callback while its tab
// is shown, and stands still, its music's audio clock with it, while the tab is in the
// background; a finger's tap is a click.
// Needs TAMRIK_WEB_PAGE (the browser build's page/).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { open, pageAndBrowser } from './browser.mjs';


const session = pageAndBrowser();

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('the game ticks while its tab is shown and stands still in the background', async () => {
  const errors = [];
  const page = await open(session.browser, session.address, errors);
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
  assert.equal(await page.evaluate(() => globalThis.tamrikMusic.context.state), 'suspended');

  await page.bringToFront();
  await page.waitForFunction(() => !document.hidden);
  assert.ok(await waitForTicks(10) >= 10, 'the game goes on when the tab comes back');
  await other.close();
  assert.deepEqual(errors, []);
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
