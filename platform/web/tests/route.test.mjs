// The demo's straight-through route played on the page in headless Chromium with the same
// input as the desktop's end-to-end test, compared with the headless runner: the same state
// file at the end, the same pictures at the same ticks (text may differ in its glyphs, not in
// its cells), and no error in the browser's console.
// Needs TAMRIK_BUILD (the desktop build) and TAMRIK_WEB_PAGE (the browser build's page/).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { serve } from '../serve.mjs';
import { launch, open } from './browser.mjs';
import { Driver, parseScript } from './drive.mjs';

const build = process.env.TAMRIK_BUILD;
const pageDir = process.env.TAMRIK_WEB_PAGE;
assert.ok(build && pageDir, 'TAMRIK_BUILD and TAMRIK_WEB_PAGE must be set');

// The route was recorded on the runner's default 1024 x 768 screen, whose canvas stands at
// (192, 144); the page's screen is the canvas itself.
const OFFSET = { offsetX: 192, offsetY: 144 };
// Members that tell about the platform rather than the game: whether the piece is still
// sounding (real audio time against the runner's counted ticks) and the display rectangle
// (the page's screen is the canvas itself).
const PLATFORM_MEMBERS = new Set(['media_playing', 'disp']);

const work = mkdtempSync(path.join(os.tmpdir(), 'tamrik-web-route-'));
let server;
let address;
let browser;
let closeBrowser;
let reference;
let moments;
let events;

function run(program, args) {
  return execFileSync(path.join(build, program), args, { stdio: ['ignore', 'pipe', 'pipe'] });
}

before(async () => {
  const slots = path.join(work, 'slots');
  mkdirSync(slots);
  copyFileSync(path.join(build, 'demo', 'DATA00'), path.join(slots, 'DATA00'));
  const script = path.join(work, 'route.txt');
  run('demo/tamrik-demo-route', [path.join(build, 'demo', 'data'), slots, script, path.join(work, 'moments.json')]);
  moments = JSON.parse(readFileSync(path.join(work, 'moments.json'), 'utf8'));
  events = parseScript(readFileSync(script, 'utf8'));
  // The runner replays the route on a screen of the canvas's size.
  const shifted = readFileSync(script, 'utf8').split('\n').map((line) => {
    const m = /^(\d+) move (-?\d+) (-?\d+)$/.exec(line);
    return m ? `${m[1]} move ${m[2] - OFFSET.offsetX} ${m[3] - OFFSET.offsetY}` : line;
  }).join('\n');
  writeFileSync(path.join(work, 'route640.txt'), shifted);
  const replaySlots = path.join(work, 'replay-slots');
  mkdirSync(replaySlots);
  copyFileSync(path.join(build, 'demo', 'DATA00'), path.join(replaySlots, 'DATA00'));
  const shots = [];
  for (const t of shotTicks()) shots.push("--shot", `${t}:${path.join(work, `shot-${t}.png`)}@screen`);
  run('tamrik-run', ['--data', `${path.join(build, 'demo', 'data')}/`, '--slots', `${replaySlots}/`,
    '--screen', '640x480', '--input', path.join(work, 'route640.txt'), '--ticks', '60000',
    '--state', path.join(work, 'state.json'), ...shots]);
  reference = JSON.parse(readFileSync(path.join(work, 'state.json'), 'utf8'));
  // The page names its built-in data folder /demo/data/.
  reference.media_file = reference.media_file.replace(`${path.join(build, 'demo', 'data')}/`, '/demo/data/');
  ({ server, address } = await serve({ '/': pageDir, '/ref/': work }, 0));
  ({ browser, close: closeBrowser } = await launch());
});

after(async () => {
  if (closeBrowser) await closeBrowser();
  if (server) server.close();
  rmSync(work, { recursive: true, force: true });
});

// The title, the first name entry, the pick in the club room, the telescope animation and
// the ending card (the first and the last show no text).
function shotTicks() {
  return [20, 94, moments.pick, moments.anime + 3, moments.end];
}

test('the demo route plays in the page as in the runner', async () => {
  const errors = [];
  const page = await open(browser, `${address}?test`, errors);
  const driver = new Driver(page, OFFSET);
  const shots = shotTicks();
  const compared = [];
  await driver.play(events, moments.ticks, {
    nextStop: (t) => Math.min(...shots.filter((s) => s >= t), Infinity),
    at: async (tick) => {
      if (!shots.includes(tick)) return;
      const result = await page.evaluate((url) => window.tamrik.compareCanvas(url), `/ref/shot-${tick}.png`);
      compared.push({ tick, ...result });
      // TAMRIK_WEB_SHOTS=DIR keeps the page's pictures and the runner's for a look.
      if (process.env.TAMRIK_WEB_SHOTS) {
        const dir = process.env.TAMRIK_WEB_SHOTS;
        await (await page.$('#screen')).screenshot({ path: path.join(dir, `page-${tick}.png`) });
        copyFileSync(path.join(work, `shot-${tick}.png`), path.join(dir, `runner-${tick}.png`));
      }
    },
  });
  const state = JSON.parse(await page.evaluate(() => window.tamrik.state()));
  for (const key of Object.keys(reference)) {
    if (PLATFORM_MEMBERS.has(key)) continue;
    assert.deepEqual(state[key], reference[key], `state member ${key}`);
  }
  assert.equal(state.ended, true);
  assert.equal(compared.length, shots.length, 'every screenshot was compared');
  for (const c of compared) {
    assert.ok(c.size, `tick ${c.tick}: the canvas has the picture's size`);
    // Only glyph pixels may differ (a few percent of the picture at most); a picture without
    // text is the very same.
    const withText = c.tick !== shots[0] && c.tick !== moments.end;
    assert.ok(c.different <= (withText ? c.total * 0.03 : 0), `tick ${c.tick}: ${c.different} pixels differ in ${c.box}`);
  }
  console.log('screenshots:', JSON.stringify(compared));
  assert.deepEqual(errors, []);
});
