// The desktop side of the page's comparisons: a demo route written down by the scripted
// player (tamrik-demo-route) and its replay by the headless runner on a screen of the
// canvas's size. Needs TAMRIK_BUILD, the desktop build folder.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { parseScript } from './drive.mjs';

export const build = process.env.TAMRIK_BUILD;
export const demoData = build && path.join(build, 'demo', 'data');
// Routes are recorded on the runner's default 1024 x 768 screen, whose canvas stands at
// (192, 144); the page's screen is the canvas itself.
export const OFFSET = { offsetX: 192, offsetY: 144 };
// State members that tell about the platform rather than the game: whether a piece is still
// sounding (real audio time against the runner's counted ticks) and the display rectangle.
export const PLATFORM_MEMBERS = new Set(['media_playing', 'disp']);

function run(program, args) {
  return execFileSync(path.join(build, program), args, { stdio: ['ignore', 'pipe', 'pipe'] });
}

// A folder of slot files: DATA00 of the demo and the given { NAME: bytes }.
export function slotFolder(dir, files = {}) {
  mkdirSync(dir, { recursive: true });
  copyFileSync(path.join(build, 'demo', 'DATA00'), path.join(dir, 'DATA00'));
  for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(dir, name), bytes);
  return dir;
}

// Plays a route ('straight', 'saves', 'load') with the scripted player from these slot files,
// with the mouse, the keyboard alone or a pad alone (device 'mouse', 'keyboard', 'pad').
export function route(work, plan, files = {}, device = 'mouse') {
  const dir = path.join(work, device === 'mouse' ? `route-${plan}` : `route-${plan}-${device}`);
  const slots = slotFolder(path.join(dir, 'slots'), files);
  const script = path.join(dir, 'route.txt');
  run('demo/tamrik-demo-route', [demoData, slots, script, path.join(dir, 'moments.json'), plan, device]);
  const text = readFileSync(script, 'utf8');
  return { dir, text, events: parseScript(text), moments: JSON.parse(readFileSync(path.join(dir, 'moments.json'), 'utf8')) };
}

// The runner's replay of a route on the canvas's screen: its state, its slot folder, and a
// picture of the whole screen after each tick in shots (as dir/shot-T.png).
export function replay(r, files = {}, shots = []) {
  const shifted = r.text.split('\n').map((line) => {
    const m = /^(\d+) move (-?\d+) (-?\d+)$/.exec(line);
    return m ? `${m[1]} move ${m[2] - OFFSET.offsetX} ${m[3] - OFFSET.offsetY}` : line;
  }).join('\n');
  writeFileSync(path.join(r.dir, 'replay.txt'), shifted);
  const slots = slotFolder(path.join(r.dir, 'replay-slots'), files);
  // The page's engine plays in the fit mode (the page scales the canvas itself).
  writeFileSync(path.join(r.dir, 'options.ini'), '[Window]\nDisplay=fit\n');
  const shotArgs = shots.flatMap((t) => ['--shot', `${t}:${path.join(r.dir, `shot-${t}.png`)}@screen`]);
  run('tamrik-run', ['--data', `${demoData}/`, '--slots', `${slots}/`, '--screen', '640x480',
    '--input', path.join(r.dir, 'replay.txt'), '--ticks', '60000',
    '--state', path.join(r.dir, 'state.json'), '--options', path.join(r.dir, 'options.ini'), ...shotArgs]);
  const state = JSON.parse(readFileSync(path.join(r.dir, 'state.json'), 'utf8'));
  return { state, slots };
}

function undatedLines(lines) {
  return Array.isArray(lines) ? lines.map((l) => l.replace(/'\d\d\/\d\d\/\d\d \d\d:\d\d:\d\d$/, "'YY/MM/DD hh:mm:ss")) : lines;
}

// The game's members of the page's state against the runner's (the page names its built-in
// data folder /demo/data/, an imported game's /persist/game/).
export function gameDifferences(page, runner, dataFolder = '/demo/data/') {
  const differ = [];
  for (const key of Object.keys(runner)) {
    if (PLATFORM_MEMBERS.has(key)) continue;
    let want = runner[key];
    let have = page[key];
    if (key === 'media_file') want = want.replace(`${demoData}/`, dataFolder);
    // A slot's line ends in its file's time, which is when each side wrote or took the file.
    if (key === 'save_list') [want, have] = [want, have].map(undatedLines);
    if (JSON.stringify(have) !== JSON.stringify(want)) {
      differ.push(`${key}: page ${JSON.stringify(have)} runner ${JSON.stringify(want)}`);
    }
  }
  return differ;
}
