// The demo played in the page without a mouse: with the keyboard alone through the browser's
// key events, and with a gamepad alone through the Gamepad API (a standard-mapping pad whose
// buttons the test sets between ticks), each from the scripted player's route that the
// runner replays. The page's game ends as the runner's does, with the flags and names of the
// mouse's route; the engine's cursor sprite follows the pointer the keys drive, over the
// system pointer the page hides; the pad's Start opens the menu, which lists the mapping, and
// B or Start closes it without reaching the game; a message box is answered with the pad
// alone. However the menu closes, and after any click on the picture, the keys reach the
// game again.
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

// The route of a device, its events as the page takes them, and the runner's replay of them.
function deviceRoute(device) {
  const r = route(work, 'straight', {}, device);
  const mouseVerbs = r.events.filter((ev) => !['key', 'pad', 'answer'].includes(ev.verb) &&
    !(ev.verb === 'widget' && ev.args[1] === 'text'));
  assert.deepEqual(mouseVerbs, [], 'no mouse verb in the route');
  const { events, delay } = device === 'pad' ? padOverTicks(r.events) : { events: r.events, delay: 0 };
  return { r, events, delay, text: scriptText(events) };
}

async function openPage(device, errors) {
  return open(session.browser, `${session.address}?test`, errors, null, device === 'pad' ? fakeGamepad : null);
}

// Plays the device's route in the page and checks it against the runner's replay.
async function playWithout(device) {
  const { r, events, delay, text } = deviceRoute(device);
  const reference = replay({ ...r, text }).state;
  assert.equal(reference.ended, true, 'the runner plays the route to its end');
  const errors = [];
  const page = await openPage(device, errors);
  const driver = new Driver(page, OFFSET);
  await driver.play(events, r.moments.ticks + delay, { nextStop: () => Infinity, at: async () => {} });
  const state = JSON.parse(await page.evaluate(() => window.tamrik.state()));
  assert.deepEqual(gameDifferences(state, reference), []);
  assert.equal(state.ended, true);
  assert.deepEqual(state.flag, mouseEnd().flag);
  assert.deepEqual(state.mcr, mouseEnd().mcr);
  assert.equal(driver.dialogs, 0);
  assert.deepEqual(errors, []);
  await page.close();
}

// Plays the device's route up to its first choice, moves to the first line there and checks
// that the engine's sprite is drawn at the stop, the system pointer staying hidden.
async function spriteAtFirstChoice(device, move) {
  const { r, events } = deviceRoute(device);
  const moveVerb = device === 'pad' ? 'pad' : 'key';
  const widgetTicks = new Set(events.filter((ev) => ev.verb === 'widget').map((ev) => ev.tick));
  // The first move between stops outside a panel: the first choice.
  const first = events.find((ev) => ev.verb === moveVerb && ev.args[0] === move[0] && !widgetTicks.has(ev.tick));
  const errors = [];
  const page = await openPage(device, errors);
  const driver = new Driver(page, OFFSET);
  await driver.play(events, first.tick - 1, { nextStop: () => Infinity, at: async () => {} });
  const before = JSON.parse(await page.evaluate(() => window.tamrik.state()));
  assert.equal(before.main_proc, 'ChoiceProc');
  const pixelsBefore = await page.evaluate(canvasPixels, [0, 0, 640, 480]);
  // One press, which the pad holds through the tick.
  await driver.apply({ tick: first.tick, verb: moveVerb, args: move });
  await driver.advanceTo(first.tick);
  const state = JSON.parse(await page.evaluate(() => window.tamrik.state()));
  assert.equal(state.main_proc, 'ChoiceProc');
  assert.notDeepEqual([state.msx, state.msy], [before.msx, before.msy], 'the pointer moved to the first line');
  assert.equal(state.spf, true, 'the sprite is shown');
  const area = [state.msx, state.msy, Math.min(640, state.msx + 16), Math.min(480, state.msy + 16)];
  const now = await page.evaluate(canvasPixels, area);
  let changed = 0;
  for (let y = area[1]; y < area[3]; ++y) {
    for (let x = area[0]; x < area[2]; ++x) {
      const i = ((y - area[1]) * (area[2] - area[0]) + (x - area[0])) * 4;
      const j = (y * 640 + x) * 4;
      if (now[i] !== pixelsBefore[j] || now[i + 1] !== pixelsBefore[j + 1] || now[i + 2] !== pixelsBefore[j + 2]) ++changed;
    }
  }
  assert.ok(changed > 0, `the sprite is drawn at the stop ${state.msx},${state.msy}`);
  assert.equal(await page.$eval('#screen', (c) => c.style.cursor), 'none', 'the system pointer stays hidden');
  assert.deepEqual(errors, []);
  await page.close();
}

test('the demo plays to its end in the page with the keyboard alone', async () => {
  await playWithout('keyboard');
});

test('the demo plays to its end in the page with a gamepad alone', async () => {
  await playWithout('pad');
});

test("the engine's sprite stands where the arrow keys and the D-pad put the pointer", async () => {
  await spriteAtFirstChoice('keyboard', ['down']);
  await spriteAtFirstChoice('pad', ['dpad-down', 'down']);
});

test("the pad's Start opens the page's menu, which lists the keys and the pad; B or Start closes it", async () => {
  const errors = [];
  const page = await open(session.browser, `${session.address}?test`, errors, null, fakeGamepad);
  const driver = new Driver(page);
  let tick = 40;  // the title shows
  await driver.advanceTo(tick);
  const menuShown = () => page.$eval('#menu', (m) => !m.hidden);
  // A press over two ticks, down then up, as the page reads the pad once a tick.
  const press = async (button) => {
    for (const how of ['down', 'up']) {
      await driver.apply({ tick: ++tick, verb: 'pad', args: [button, how] });
      await driver.advanceTo(tick);
    }
  };
  assert.equal(await menuShown(), false);
  await press('start');
  assert.equal(await menuShown(), true, 'Start opened the menu');
  const rows = await page.$$eval('#input-map tr', (trs) => trs.map((tr) => tr.textContent));
  for (const words of ['パッド A', 'パッド B', '十字キー', '右スティック', 'パッド Start']) {
    assert.ok(rows.some((row) => row.includes(words)), `the mapping lists ${words}`);
  }
  // B (a right click in the game) closes the menu and goes no further: two right clicks on
  // the title would open the settings panel.
  await press('b');
  assert.equal(await menuShown(), false, 'B closed the menu');
  await press('start');
  await press('start');
  assert.equal(await menuShown(), false, 'Start closed the menu');
  await press('start');
  await press('b');
  await driver.advanceTo(tick + 5);
  assert.equal(await page.$('#ConfigPanel:not([hidden])'), null, 'no press reached the game');
  assert.deepEqual(errors, []);
  await page.close();
});

test("a message box is answered with the pad alone, by the rule of every modal box", async () => {
  const errors = [];
  const page = await open(session.browser, `${session.address}?test`, errors, null, fakeGamepad);
  // The settings panel opens on a second right click on the title; its end button asks.
  await page.evaluate(() => window.tamrik.advance(40));
  for (let i = 0; i < 2; ++i) {
    await page.mouse.click(100, 100, { button: 'right' });
    await page.evaluate(() => window.tamrik.advance(2));
  }
  await page.waitForSelector('#EndButton:not([disabled])', { visible: true });
  const boxOpen = () => page.$('dialog#message-box[open]');
  // Holds a pad button (the standard mapping's number) until the page has done what shows.
  const hold = async (index, done) => {
    await page.evaluate((i) => { window.tamrikTestPad.buttons[i] = 1; }, index);
    await page.waitForFunction(done, { timeout: 5000 });
    await page.evaluate((i) => { window.tamrikTestPad.buttons[i] = 0; }, index);
    await page.waitForFunction(() => !navigator.getGamepads()[0].buttons.some((b) => b.pressed));
  };
  const ask = async () => {
    await page.click('#EndButton');
    await page.waitForSelector('dialog#message-box[open]');
  };
  const closed = () => !document.querySelector('dialog#message-box[open]');
  for (const [name, index] of [['B', 1], ['Start', 9]]) {
    await ask();
    await hold(index, closed);
    assert.equal(await boxOpen(), null, `${name} closed the box`);
  }
  // Right moves on to Cancel, which A presses.
  await ask();
  await hold(15, () => document.activeElement.dataset.answer === 'Cancel');
  await hold(0, closed);
  await page.evaluate(() => window.tamrik.advance(2));
  const state = JSON.parse(await page.evaluate(() => window.tamrik.state()));
  assert.equal(state.ended, false, 'each box was answered Cancel');
  assert.deepEqual(state.dialogs.map((d) => d.answer), ['Cancel', 'Cancel', 'Cancel']);
  // A presses the first button: OK ends the game.
  await ask();
  await hold(0, closed);
  await page.waitForFunction(() => document.body.classList.contains('ended'));
  assert.deepEqual(errors, []);
  await page.close();
});

test('closing the menu in any way, or a click on the picture, gives the keys back to the game', async () => {
  const errors = [];
  const page = await open(session.browser, `${session.address}?test`, errors);
  await page.evaluate(() => window.tamrik.advance(40));  // the title shows
  const autoAdvance = async () => JSON.parse(await page.evaluate(() => window.tamrik.state())).options.auto_advance;
  const menuShown = () => page.$eval('#menu', (m) => !m.hidden);
  const picture = await page.$eval('#screen', (c) => {
    const r = c.getBoundingClientRect();
    return [r.left + r.width / 6, r.top + r.height / 2];  // beside the menu
  });
  // The game has the keys: the focus stands on none of the menu's controls (where Space and
  // Enter would press the menu's button again), and A switches the auto-advance.
  const gameHasKeys = async (how) => {
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', `${how}: the game holds the focus`);
    const before = await autoAdvance();
    await page.keyboard.press('a');
    await page.evaluate(() => window.tamrik.advance(1));  // the tick takes the key
    assert.equal(await autoAdvance(), !before, `${how}: A reached the game`);
  };
  const ways = [
    ['the menu button', () => page.click('#menu-button')],
    ['Escape', () => page.keyboard.press('Escape')],
    ['a click on the picture', () => page.mouse.click(...picture)],
  ];
  for (const [how, close] of ways) {
    await page.click('#menu-button');
    assert.equal(await menuShown(), true);
    await close();
    assert.equal(await menuShown(), false, `${how} closed the menu`);
    await gameHasKeys(how);
  }
  // A click on the picture takes the keys from the menu's button even when the menu is shut.
  await page.focus('#menu-button');
  await page.mouse.click(...picture);
  await gameHasKeys('a click on the picture');
  assert.equal(await menuShown(), false);
  assert.deepEqual(errors, []);
  await page.close();
});
