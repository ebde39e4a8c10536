// Plays a tamrik-run input script on the page through real browser input: the pointer and
// the keys through Chromium's input events, panel actions as clicks and typing on the page's
// elements, message boxes answered by clicking their buttons. Moves are given in the
// runner's screen pixels; offset turns them into the page's canvas pixels. With touch set,
// clicks are a finger's taps (on the canvas at the pointer's last place, on the panels'
// elements); the pointer's moves stay, as the runner's script has them. Keys go through the
// browser's key events, pad buttons and sticks into a gamepad the page reads before each tick
// (fakeGamepad).

import { firefox } from './browser.mjs';

// Parses "T VERB ARGS" lines (as the runner does; "widget NAME text" keeps the rest).
export function parseScript(text) {
  const events = [];
  for (const raw of text.split('\n')) {
    const line = raw.replace(/\r$/, '');
    if (!line.trim() || line.trim().startsWith('#')) continue;
    const m = /^(\d+)\s+(\S+)\s*(.*)$/.exec(line);
    if (!m) throw new Error(`bad input line: ${line}`);
    const [, tick, verb, rest] = m;
    let args = rest.split(/\s+/).filter(Boolean);
    if (verb === 'widget' && args[1] === 'text') {
      const at = rest.indexOf('text') + 4;
      args = [args[0], 'text', rest.slice(at + 1)];
    }
    events.push({ tick: Number(tick), verb, args });
  }
  return events;
}

// A script as the runner reads it.
export function scriptText(events) {
  return events.map((ev) => `${ev.tick} ${ev.verb} ${ev.args.join(' ')}\n`).join('');
}

// The page reads its gamepads once before each tick, so a pad button pressed and let go in
// one tick of a runner's script is pressed before its tick and let go before the next, and
// each press waits until the last one was let go: the events move later where they have to
// (the runner's script stays the same game when it is written back with scriptText).
export function padOverTicks(events) {
  const out = [];
  let delay = 0;
  let padFree = 0;
  for (const ev of events) {
    let tick = ev.tick + delay;
    if (ev.verb === 'pad' && ev.args.length === 1) {
      if (tick < padFree) {
        delay += padFree - tick;
        tick = padFree;
      }
      out.push({ tick, verb: 'pad', args: [ev.args[0], 'down'] }, { tick: tick + 1, verb: 'pad', args: [ev.args[0], 'up'] });
      padFree = tick + 2;
    } else {
      out.push({ ...ev, tick });
    }
  }
  return { events: out.sort((a, b) => a.tick - b.tick), delay };
}

// Before the page loads: a standard-mapping gamepad, the only one, whose buttons and axes
// the driver sets (window.tamrikTestPad).
export async function fakeGamepad(page) {
  await page.evaluateOnNewDocument(() => {
    const pad = { buttons: new Array(17).fill(0), axes: [0, 0, 0, 0] };
    window.tamrikTestPad = pad;
    Object.defineProperty(navigator, 'getGamepads', {
      configurable: true,
      value: () => [{
        index: 0, id: 'test pad', connected: true, mapping: 'standard', timestamp: 0,
        buttons: pad.buttons.map((v) => ({ pressed: v > 0.5, touched: v > 0, value: v })),
        axes: pad.axes.slice(),
      }],
    });
  });
}

const MOD_KEYS = { shift: 'Shift', ctrl: 'Control', alt: 'Alt' };
// The runner's key names, as the browser names the keys.
const INPUT_KEYS = {
  enter: 'Enter', space: ' ', esc: 'Escape', backspace: 'Backspace', up: 'ArrowUp',
  down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', pageup: 'PageUp', pagedown: 'PageDown', a: 'a',
};
// The runner's pad button names, as the standard mapping numbers the buttons.
const PAD_BUTTONS = {
  a: 0, b: 1, x: 2, y: 3, 'left-shoulder': 4, 'right-shoulder': 5, back: 8, start: 9,
  'dpad-up': 12, 'dpad-down': 13, 'dpad-left': 14, 'dpad-right': 15,
};

export class Driver {
  constructor(page, { offsetX = 0, offsetY = 0, touch = false } = {}) {
    this.page = page;
    this.touch = touch;
    this.at = [0, 0];  // where the pointer last moved, in the page's CSS pixels
    this.offsetX = offsetX;
    this.offsetY = offsetY;
    this.answers = [];
    this.heldKeys = [];
    this.dialogs = 0;
  }

  async clientPoint(x, y) {
    const r = await this.page.$eval('#screen', (c) => {
      const b = c.getBoundingClientRect();
      return { left: b.left, top: b.top, width: b.width, height: b.height };
    });
    // Firefox's WebDriver moves the pointer to whole CSS pixels: the point is the whole
    // pixel inside the canvas pixel (where the canvas is shown at 1:1 or larger; smaller,
    // not every canvas pixel has one).
    const at = (start, v, size, whole) => start + ((v + 0.5) * size) / whole;
    const point = [at(r.left, x, r.width, 640), at(r.top, y, r.height, 480)];
    return firefox ? point.map(Math.floor) : point;
  }

  // Runs ticks until the page's tick count reaches target, answering message boxes.
  async advanceTo(target) {
    const now = await this.page.evaluate(() => window.tamrik.advance(0));
    if (target <= now) return now;
    return this.settle(this.page.evaluate((n) => window.tamrik.advance(n), target - now));
  }

  // Waits for a call into the page that may show message boxes, answering each one.
  async settle(call) {
    let finished = false;
    const done = call.finally(() => { finished = true; });
    while (!finished) {
      const box = await Promise.race([
        done.then(() => null, () => null),
        this.page.waitForSelector('dialog#message-box[open]', { timeout: 0 }).catch(() => null),
      ]);
      if (!box || finished) break;
      await this.answer();
    }
    return done;
  }

  async answer() {
    ++this.dialogs;
    const wanted = this.answers.shift();
    const selector = wanted ? `dialog#message-box[open] button[data-answer="${wanted}"]` : null;
    const button = (selector && (await this.page.$(selector))) ||
      (await this.page.$('dialog#message-box[open] button'));
    await button.click();
    await this.page.waitForFunction(() => !document.querySelector('dialog#message-box[open]'));
  }

  async apply(ev) {
    const { page } = this;
    const [a0, a1, a2] = ev.args;
    switch (ev.verb) {
      case 'move': {
        const [x, y] = await this.clientPoint(Number(a0) - this.offsetX, Number(a1) - this.offsetY);
        this.at = [x, y];
        await page.mouse.move(x, y);
        break;
      }
      // A press held over ticks stays the mouse's: a finger's press reaches the game only
      // when it lifts.
      case 'down':
        await page.mouse.down({ button: a0 === 'right' ? 'right' : 'left' });
        break;
      case 'up':
        await page.mouse.up();
        break;
      case 'click':
        if (this.touch && a0 !== 'right') {
          await page.touchscreen.tap(...this.at);
          break;
        }
        await page.mouse.down({ button: a0 === 'right' ? 'right' : 'left' });
        await page.mouse.up({ button: a0 === 'right' ? 'right' : 'left' });
        break;
      case 'keydown': {
        const keys = a0 === 'none' ? ['x'] : a0.split('+').map((m) => MOD_KEYS[m]);
        for (const key of keys) {
          await page.keyboard.down(key);
          this.heldKeys.push(key);
        }
        break;
      }
      case 'keyup':
        while (this.heldKeys.length) await page.keyboard.up(this.heldKeys.pop());
        break;
      case 'wheel':
        await page.mouse.wheel({ deltaY: a0 === 'up' ? -100 : 100 });
        break;
      case 'key':
        await page.keyboard.press(INPUT_KEYS[a0]);
        break;
      // A button held down or let go (padOverTicks spreads a press over two ticks), or a
      // stick's deflection; the page reads them before the next tick.
      case 'pad': {
        const stick = { 'left-stick': 0, 'right-stick': 2 }[a0];
        if (stick === undefined && !(a0 in PAD_BUTTONS && (a1 === 'down' || a1 === 'up'))) {
          throw new Error(`pad ${ev.args.join(' ')}: a button down or up, or a stick`);
        }
        await page.evaluate((index, axis, value, x, y) => {
          const pad = window.tamrikTestPad;
          if (axis === null) pad.buttons[index] = value;
          else [pad.axes[axis], pad.axes[axis + 1]] = [x, y];
        }, PAD_BUTTONS[a0] ?? 0, stick ?? null, a1 === 'down' ? 1 : 0,
        stick === undefined ? 0 : Number(a1), stick === undefined ? 0 : Number(a2));
        break;
      }
      case 'answer':
        this.answers.push(a0);
        break;
      case 'widget':
        await this.widget(a0, a1, a2);
        break;
      default:
        throw new Error(`unknown verb ${ev.verb}`);
    }
  }

  async widget(name, action, argument) {
    const { page } = this;
    const id = `#${name}`;
    const click = (selector) => (this.touch ? page.tap(selector) : page.click(selector));
    switch (action) {
      case 'click':
        await click(id);
        break;
      case 'dblclick': {
        const field = (await page.$(`${id} .spin-field`)) ? `${id} .spin-field` : id;
        await page.click(field, { count: 2 });
        break;
      }
      case 'text':
        // The whole text replaced at once, as an input method commits it.
        await page.focus(id);
        await page.$eval(id, (el) => el.select());
        // Firefox's WebDriver takes one character at a time: the edit then sees each prefix.
        if (argument && firefox) for (const ch of argument) await page.keyboard.sendCharacter(ch);
        else if (argument) await page.keyboard.sendCharacter(argument);
        else await page.keyboard.press('Backspace');
        break;
      case 'select':
        await click(`${id} [data-row="${argument}"]`);
        break;
      case 'up':
        await click(`${id} .spin-up`);
        break;
      case 'down':
        await click(`${id} .spin-down`);
        break;
      case 'enter':
        await page.focus(id);
        await page.keyboard.press('Enter');
        break;
      default:
        throw new Error(`unknown widget action ${action}`);
    }
    // The action is one of the engine's calls; wait until it has returned.
    await this.settle(page.evaluate(() => window.tamrik.advance(0)));
  }

  // Plays events up to and including tick last (each applied just before its tick).
  async play(events, last, onTick) {
    // The pointer starts on the canvas's corner, wherever the page has put the canvas.
    this.at = await this.clientPoint(0, 0);
    await this.page.mouse.move(...this.at);
    let i = 0;
    for (let t = 1; t <= last; ) {
      while (i < events.length && events[i].tick < t) ++i;
      while (i < events.length && events[i].tick === t) await this.apply(events[i++]);
      const next = Math.min(last, i < events.length ? events[i].tick - 1 : last, onTick.nextStop(t));
      const reached = await this.advanceTo(Math.max(t, next));
      await onTick.at(reached);
      if (reached < Math.max(t, next)) break;  // the game ended
      t = reached + 1;
    }
  }
}
