// The page on a phone (390 x 844 CSS pixels, three device pixels to one, touch), held
// upright and on its side: the whole picture inside what the browser shows, every control of
// the page within reach, the panels grown for a finger (upright, each panel laid out across
// the screen with every control at least 44 x 44; on its side, the panel's own layout), and
// the demo's journey (title, messages, the name entries, a choice, saves, a load) played with
// taps while the volume slider is moved and the phone turned, ending as the runner's replay
// of the same input.
// Needs TAMRIK_BUILD (the desktop build) and TAMRIK_WEB_PAGE (the browser build's page/).
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { firefox, open, pageAndBrowser } from './browser.mjs';
import { Driver } from './drive.mjs';
import { gameDifferences, OFFSET, replay, route } from './reference.mjs';

const work = mkdtempSync(path.join(os.tmpdir(), 'tamrik-web-phone-'));
const session = pageAndBrowser();

after(async () => {
  rmSync(work, { recursive: true, force: true });
});

// Firefox's WebDriver sets the size and the pixel ratio only: the page takes a screen this
// small for a phone's all the same, and the taps are touch input there too.
const PHONE = firefox ? { deviceScaleFactor: 3 } : { isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const UPRIGHT = { width: 390, height: 844, ...PHONE };
const SIDEWAYS = { width: 844, height: 390, ...PHONE };
// The upright phone with its on-screen keyboard open: what the browser shows is shorter.
const KEYBOARD = { width: 390, height: 420, ...PHONE };

// The page in test mode on a phone, in a browser profile of its own.
async function phonePage(errors, viewport) {
  const context = await session.browser.createBrowserContext();
  return { context, page: await open(context, `${session.address}?test`, errors, viewport) };
}

// Turns the phone and waits until the page has laid itself out again.
async function turn(page, viewport) {
  await page.setViewport(viewport);
  await page.waitForFunction((w, h) => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return Math.abs(r.width - Math.min(w, (h * 4) / 3)) < 1;
  }, {}, viewport.width, viewport.height);
}

// The page's layout as the player sees it: the window's size, the canvas's box, and the
// boxes of the visible page controls and panel elements.
function layout(page) {
  return page.evaluate(() => {
    const box = (el) => {
      const r = el.getBoundingClientRect();
      return { id: el.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const shown = (el) => el.getClientRects().length > 0 && !el.closest('[hidden]');
    return {
      width: window.innerWidth,
      height: window.innerHeight,
      canvas: box(document.getElementById('screen')),
      controls: Array.from(document.querySelectorAll('#menu-button, .control-button, .control-edit, .control-list'))
        .filter(shown).map(box),
    };
  });
}

function assertWholePictureIn(l, viewport, where) {
  assert.equal(l.width, viewport.width, `${where}: the page is as wide as the screen`);
  assert.equal(l.height, viewport.height, `${where}: the page is as high as the screen`);
  const c = l.canvas;
  assert.ok(c.left >= -0.5 && c.top >= -0.5 && c.right <= l.width + 0.5 && c.bottom <= l.height + 0.5,
    `${where}: the picture ${JSON.stringify(c)} lies inside the screen`);
  assert.ok(Math.abs(c.width * 3 - c.height * 4) < 1, `${where}: the picture keeps 4:3`);
  assert.ok(Math.abs(c.width - l.width) < 1 || Math.abs(c.height - l.height) < 1,
    `${where}: the picture is as large as the screen allows`);
}

function assertReachable(l, where, least = 0) {
  for (const b of l.controls) {
    assert.ok(b.left >= -0.5 && b.top >= -0.5 && b.right <= l.width + 0.5 && b.bottom <= l.height + 0.5,
      `${where}: ${b.id} ${JSON.stringify(b)} lies inside the screen`);
    if (b.id && least) {
      assert.ok(Math.min(b.width, b.height) >= least - 0.5, `${where}: ${b.id} is ${b.width} x ${b.height}`);
    }
  }
}

// The open panel as the player sees it: its box, the model's controls on it (name, bounds,
// box), and the boxes of what a finger presses on it.
function openPanel(page) {
  return page.evaluate(async () => {
    const box = (el) => {
      const r = el.getBoundingClientRect();
      return { id: el.id || el.className, left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const shown = (el) => el.getClientRects().length > 0 && !el.closest('[hidden]');
    const panel = Array.from(document.querySelectorAll('#stage > .control')).find(shown);
    const models = (await window.tamrik.controls()).controls;
    return {
      box: box(panel),
      model: models.find((c) => c.name === panel.id).bounds,
      controls: models.filter((c) => c.parent === panel.id && c.visible)
        .map((c) => ({ name: c.name, bounds: c.bounds, box: box(document.getElementById(c.name)) })),
      targets: Array.from(panel.querySelectorAll(['.control-button', '.control-edit', '.spin-field', '.spin-up',
        '.spin-down', '.control-radio', '.control-list [data-row]'].join(', '))).filter(shown).map(box),
      rows: panel.querySelectorAll('.control-list [data-row]').length,
    };
  });
}

// Upright: the panel lies inside the screen across its width, and every control a finger
// presses (the save list's lines too) is at least 44 x 44 CSS pixels and inside the screen.
function assertForAFinger(p, viewport, where) {
  assert.ok(p.box.left >= -0.5 && p.box.top >= -0.5 && p.box.right <= viewport.width + 0.5 &&
    p.box.bottom <= viewport.height + 0.5, `${where}: the panel ${JSON.stringify(p.box)} lies inside the screen`);
  assert.ok(p.box.width >= viewport.width - 20, `${where}: the panel is ${p.box.width} px wide`);
  assert.ok(p.targets.length >= 2, `${where}: ${p.targets.length} controls`);
  for (const t of p.targets) {
    assert.ok(t.width >= 43.5 && t.height >= 43.5, `${where}: ${t.id} is ${t.width} x ${t.height}`);
    assert.ok(t.left >= -0.5 && t.top >= -0.5 && t.right <= viewport.width + 0.5 && t.bottom <= viewport.height + 0.5,
      `${where}: ${t.id} ${JSON.stringify(t)} lies inside the screen`);
  }
}

// On its side: the panel keeps the model's layout, each control at the model's place and
// size at the panel's one scale.
function assertModelLayout(p, where) {
  const k = p.box.width / (p.model[2] - p.model[0]);
  assert.ok(Math.abs(p.box.height - k * (p.model[3] - p.model[1])) < 1, `${where}: the panel keeps its shape`);
  for (const c of p.controls) {
    const want = [p.box.left + k * c.bounds[0], p.box.top + k * c.bounds[1]];
    if (c.bounds[2] > c.bounds[0]) want.push(k * (c.bounds[2] - c.bounds[0]), k * (c.bounds[3] - c.bounds[1]));
    const have = [c.box.left, c.box.top, c.box.width, c.box.height].slice(0, want.length);
    assert.ok(have.every((v, i) => Math.abs(v - want[i]) < 1), `${where}: ${c.name} at ${have}, the model's ${want}`);
  }
}

test('the whole picture shows upright, on its side and above the keyboard, and follows a turn', async () => {
  const errors = [];
  const { context, page } = await phonePage(errors, UPRIGHT);
  for (const [viewport, where] of [[UPRIGHT, 'upright'], [SIDEWAYS, 'on its side'], [KEYBOARD, 'keyboard open'], [UPRIGHT, 'upright again']]) {
    await turn(page, viewport);
    const l = await layout(page);
    assertWholePictureIn(l, viewport, where);
    assertReachable(l, where, 40);
    // The menu stands inside the screen (scrolling what does not fit), its buttons and its
    // download links for a finger.
    await page.click('#menu-button');
    const menu = await page.$eval('#menu', (m) => {
      const r = m.getBoundingClientRect();
      const buttons = Array.from(m.querySelectorAll('button, a')).filter((b) => b.getClientRects().length);
      return { bottom: r.bottom, right: r.right, left: r.left, least: Math.min(...buttons.map((b) => b.getBoundingClientRect().height)) };
    });
    assert.ok(menu.left >= 0 && menu.right <= l.width && menu.bottom <= l.height, `${where}: the menu ${JSON.stringify(menu)}`);
    assert.ok(menu.least >= 40, `${where}: the menu's buttons and links are ${menu.least} px high`);
    await page.keyboard.press('Escape');
  }
  assert.deepEqual(errors, []);
  await context.close();
});

// Moves the volume slider with a finger and with keys, then leaves it where it was; the menu
// closes on Escape and on a tap beside it.
async function moveVolume(page) {
  await page.tap('#menu-button');
  const slider = await page.$('#volume');
  const before = await slider.evaluate((el) => el.value);
  const b = await slider.boundingBox();
  await page.touchscreen.touchStart(b.x + b.width - 2, b.y + b.height / 2);
  await page.touchscreen.touchMove(b.x + b.width / 2, b.y + b.height / 2);
  await page.touchscreen.touchMove(b.x + 2, b.y + b.height / 2);
  await page.touchscreen.touchEnd();
  await slider.focus();
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Home');
  await page.waitForFunction(async () => JSON.parse(await window.tamrik.state()).options.music_volume === 0);
  await page.keyboard.press('End');
  await page.waitForFunction(async (v) => JSON.parse(await window.tamrik.state()).options.music_volume === Number(v), {}, before);
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#menu', (m) => m.hidden), true, 'Escape closes the menu');
  await page.tap('#menu-button');
  const l = await layout(page);
  await page.touchscreen.tap(l.width / 2, l.height - 2);
  assert.equal(await page.$eval('#menu', (m) => m.hidden), true, 'a tap beside it closes the menu');
}

test('the demo\'s journey plays with taps while the phone is turned and the volume moved', async () => {
  const r = route(work, 'saves');
  const reference = replay(r);
  const nameTick = r.events.find((e) => e.verb === 'widget').tick;
  const errors = [];
  const { context, page } = await phonePage(errors, UPRIGHT);
  const driver = new Driver(page, { ...OFFSET, touch: true });
  // After the title's click: the volume; at the first name entry: turned on its side, the
  // keyboard opened and closed, every panel control inside the screen and large enough.
  const stops = [40, nameTick - 1, r.moments.pick];
  await driver.play(r.events, r.moments.ticks, {
    nextStop: (t) => Math.min(...stops.filter((s) => s >= t), Infinity),
    at: async (tick) => {
      if (tick === 40) {
        await moveVolume(page);
        assert.equal(await page.evaluate(() => window.tamrik.advance(0)), tick, 'the slider made no tick');
      } else if (tick === nameTick - 1) {
        await turn(page, SIDEWAYS);
        assertReachable(await layout(page), 'name entry on its side', 40);
        await turn(page, KEYBOARD);
        assertReachable(await layout(page), 'name entry above the keyboard');
        await turn(page, UPRIGHT);
        assertReachable(await layout(page), 'name entry upright');
      } else if (tick === r.moments.pick) {
        await turn(page, SIDEWAYS);
      }
    },
  });
  const state = JSON.parse(await page.evaluate(() => window.tamrik.state()));
  // Where Firefox's WebDriver puts the pointer at whole CSS pixels, a picture shown smaller
  // than 1:1 has pixels it cannot point at: the pointer's last place may be a pixel off.
  const pointer = (d) => firefox && /^ms[xy]: page (\d+) runner (\d+)$/.test(d) &&
    Math.abs(d.match(/\d+/g).reduce((a, b) => a - b)) <= 1;
  assert.deepEqual(gameDifferences(state, reference.state).filter((d) => !pointer(d)), []);
  assert.deepEqual(errors, []);
  await context.close();
});

test('upright, each panel lies across the screen for a finger; on its side it keeps its layout', async () => {
  const errors = [];
  // The settings: two right clicks on the title.
  const { context, page } = await phonePage(errors, UPRIGHT);
  await page.evaluate(() => window.tamrik.advance(40));
  for (let i = 0; i < 2; ++i) {
    await page.mouse.click(195, 422, { button: 'right' });
    await page.evaluate(() => window.tamrik.advance(2));
  }
  await page.waitForSelector('#ConfigPanel:not([hidden])');
  assertForAFinger(await openPanel(page), UPRIGHT, 'settings upright');
  await turn(page, SIDEWAYS);
  assertModelLayout(await openPanel(page), 'settings on its side');
  await turn(page, UPRIGHT);
  assertForAFinger(await openPanel(page), UPRIGHT, 'settings upright again');
  await context.close();

  // The name entry, the save list and the load list on the saves route, played with taps.
  const r = route(work, 'saves');
  const lists = r.events.filter((e) => e.verb === 'widget' && e.args[0] === 'SaveList');
  const stops = {
    [r.events.find((e) => e.verb === 'widget').tick - 1]: 'name entry',
    [lists[0].tick - 1]: 'save list',
    [lists[lists.length - 1].tick - 1]: 'load list',
  };
  const other = await phonePage(errors, UPRIGHT);
  const driver = new Driver(other.page, { ...OFFSET, touch: true });
  const seen = [];
  await driver.play(r.events, Math.max(...Object.keys(stops).map(Number)), {
    nextStop: (t) => Math.min(...Object.keys(stops).map(Number).filter((s) => s >= t), Infinity),
    at: async (tick) => {
      if (!stops[tick]) return;
      const p = await openPanel(other.page);
      assertForAFinger(p, UPRIGHT, stops[tick]);
      if (stops[tick] !== 'name entry') assert.equal(p.rows, 6, `${stops[tick]}: the six slots`);
      seen.push(stops[tick]);
      if (stops[tick] === 'save list') {
        await turn(other.page, SIDEWAYS);
        assertModelLayout(await openPanel(other.page), 'save list on its side');
        await turn(other.page, UPRIGHT);
      }
    },
  });
  assert.deepEqual(seen, ['name entry', 'save list', 'load list']);
  assert.deepEqual(errors, []);
  await other.context.close();
});
