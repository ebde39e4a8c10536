// The page: loads the engine, its fonts and files, runs its 20 ms tick from the browser's
// frame callback, shows the window canvas where the engine places it (scaled to fit, 4:3
// kept, nearest neighbour), and hands the player's pointer, keys and panel actions to the
// engine.
import { codec } from './codec.js';
import { createDialogs } from './dialogs.js';
import {
  InputKey, LastPlayerSlot, MaxMusicVolume, MinMusicVolume, MouseButton, SlotFileSize, StartupSlotName,
  TickMilliseconds,
} from './enums.js';
import { answerPad } from './modal_pad.js';
import { createPanels } from './panels.js';
import { createStorage, droppedEntries, PATHS, slotName } from './storage.js';
import { loadFonts, text, warmUpAhead, warmUpFonts } from './text.js';
import { Pacer } from './pacing.js';
import { ARCHIVE_NAME, packSlots, unpackSlots } from './slot_archive.js';
import { createGamepads } from './gamepad.js';
import { whenIdle } from './idle.js';
import { bringMemoryIn } from './memory_ahead.js';

const params = new URLSearchParams(location.search);
const GAME_CHOICE = 'tamrik.game';  // 'demo' or 'own': which game the page plays
// Test mode: ticks only when asked (window.tamrik.advance) and the clock of the headless
// runner, so that the same input gives the same game.
const testMode = params.has('test');

const viewport = document.getElementById('viewport');
const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');
const status = document.getElementById('status');

let Module = null;
let storage = null;
let panels = null;
let gamepads = null;
let dialogs = null;  // the engine's message boxes
let running = false;
let ownGame = false;
let queue = Promise.resolve();  // the engine's calls, one at a time
let inCall = 0;

// Runs fn (which calls into the engine) after every earlier call has returned.
function engineCall(fn) {
  const result = queue.then(async () => {
    ++inCall;
    try {
      return await fn();
    } finally {
      --inCall;
    }
  });
  queue = result.catch((err) => console.error(err));
  return result;
}

function call(name, ...args) {
  const types = args.map((a) => (typeof a === 'string' ? 'string' : 'number'));
  return Module.ccall(name, 'number', types, args, { async: true });
}

// Copies what the engine changed on its window canvas onto the page's canvas. The rectangle
// comes back in four integers of the engine's memory, taken once.
let frameRect = 0;
function present(all = false) {
  if (!frameRect) frameRect = Module._malloc(16);
  const pixels = Module._web_take_frame(all ? 1 : 0, frameRect);
  if (!pixels) return;
  const [left, top, right, bottom] = Module.HEAP32.subarray(frameRect >> 2, (frameRect >> 2) + 4);
  const width = right - left;
  const height = bottom - top;
  const rgba = new Uint8ClampedArray(Module.HEAPU8.buffer, pixels, width * height * 4);
  context.putImageData(new ImageData(rgba, width, height), left, top);
}

function syncPanels() {
  panels.sync(Module.UTF8ToString(Module._web_controls_json()));
}

async function tick() {
  await gamepads.poll();
  const alive = await call('web_tick');
  // The pad's start button opens the page's menu, where the options are.
  if (Module._web_take_options_asked()) showMenu(true);
  present();
  syncPanels();
  if (!alive) ended();
  return alive;
}

function ended() {
  running = false;
  document.body.classList.add('ended');
  status.textContent = 'ゲームは終了しました。ページを読み込み直すと最初から始まります。';
  storage.persist();
}

// Ticks from the frame callback at the engine's pace (pacing.js); a message box open or a
// tick still running lets the frame pass, and the time is made up on the next.
const pacer = new Pacer(TickMilliseconds);
let lastSave = 0;
function frame(now) {
  requestAnimationFrame(frame);
  if (!running || document.hidden) {
    pacer.pause();
    return;
  }
  if (inCall) return;
  const ticks = pacer.frame(now);
  if (ticks) {
    engineCall(async () => {
      for (let i = 0; i < ticks && running; ++i) {
        const start = performance.now();
        await tick();
        tickTimes.push(performance.now() - start);
        if (tickTimes.length > 100000) tickTimes.shift();
      }
    });
  }
  // The storage is written every 2 s in the page's idle time, between ticks: walking the
  // files for what changed is no tick's work, nor done while an engine call waits.
  if (now - lastSave > 2000) {
    lastSave = now;
    whenIdle(() => { if (!inCall) storage.persist(); }, { timeout: 1000 });
  }
}
const tickTimes = [];

// The part of the page the browser really shows: the visual viewport (which leaves out an
// on-screen keyboard), or the window when the player has zoomed the page with two fingers.
function shownArea() {
  const v = window.visualViewport;
  if (v && Math.abs(v.scale - 1) < 0.01) {
    return { left: v.offsetLeft, top: v.offsetTop, width: v.width, height: v.height };
  }
  const root = document.documentElement;
  return { left: 0, top: 0, width: root.clientWidth, height: root.clientHeight };
}

// A small screen, or one worked with a finger: panels and message boxes grow for a finger.
const coarse = window.matchMedia('(pointer: coarse)');
const SMALL = 450;
// A screen higher than wide and at most this wide (a phone held upright): the panels leave
// the picture's scale and layout for one of their own, laid out for a finger (panels.js).
const NARROW = 600;

// Fits the viewport box to the shown area and the stage into it, where the engine's display
// layout places the canvas (the whole picture, as large as it fits).
function layOut() {
  const area = shownArea();
  Object.assign(viewport.style, {
    left: `${area.left}px`, top: `${area.top}px`, width: `${area.width}px`, height: `${area.height}px`,
  });
  const placed = Module._web_lay_out(area.width, area.height) >> 3;
  const [left, top, scale] = Module.HEAPF64.subarray(placed, placed + 3);
  stage.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
  const touch = coarse.matches || navigator.maxTouchPoints > 0 || Math.min(area.width, area.height) < SMALL;
  document.body.classList.toggle('touch', touch);
  // Message boxes at the game's scale, and never below the size a finger needs.
  document.body.style.setProperty('--box-scale', String(touch ? Math.max(scale, 1.15) : scale));
  const upright = area.height > area.width && area.width <= NARROW;
  // Panels leave the page's menu button free (upright, they may reach the shown area's top).
  const button = document.getElementById('menu-button');
  const clearTop = button.offsetTop + button.offsetHeight;
  if (panels) panels.layOut({ width: area.width, height: area.height, left, top, scale, touch, upright, clearTop });
}

function wireLayout() {
  layOut();
  window.addEventListener('resize', layOut);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', layOut);
    window.visualViewport.addEventListener('scroll', layOut);
  }
  coarse.addEventListener('change', layOut);
}

// Where a pointer event is in the viewport box; the engine maps it onto its canvas.
function pointerAt(event) {
  const r = viewport.getBoundingClientRect();
  return [event.clientX - r.left, event.clientY - r.top];
}

// A tab in the background pauses the game, its music with it: the audio clock, which times
// the pieces, stands still meanwhile. This holds for an output made while the tab is hidden
// too (the page makes it in idle time, which a background tab still gets).
function audioFollowsTab() {
  const audio = globalThis.tamrikMusic.existingContext;
  if (!audio || audio.state === 'closed') return;
  if (document.hidden) {
    // A new output may still be starting ('suspended' for now): suspending it keeps it so.
    audio.suspend();
  } else if (audio.state === 'suspended' && document.body.classList.contains('sound-on')) {
    audio.resume();
  }
}

// Browsers let a page sound only after the player's first click or key.
function unlockSound() {
  globalThis.tamrikMusic.unlock();
  document.body.classList.add('sound-on');
}

// Input reaches the engine as it comes; no event can come while the engine runs, and none
// reaches the canvas while a message box is open (it is modal).
function wireInput() {
  // The pointer is followed over the panels and the page's margins too, as a window follows
  // it over its child widgets; outside the canvas it maps to the canvas's edge.
  document.addEventListener('pointermove', (e) => {
    if (running) Module._web_pointer(...pointerAt(e));
  });
  // A finger: a tap is a left click when it lifts; a long press (the browser's context menu
  // gesture) is a right click.
  let touchDown = false;
  document.addEventListener('pointerdown', unlockSound);
  canvas.addEventListener('pointerdown', (e) => {
    // The press takes no focus by itself (it is prevented below): a click on the picture
    // gives the game the keys, wherever the focus stood.
    giveKeysToGame();
    if (!running) return;
    Module._web_pointer(...pointerAt(e));
    canvas.setPointerCapture(e.pointerId);
    e.preventDefault();
    if (e.pointerType === 'touch') {
      touchDown = true;
      return;
    }
    Module._web_mouse_down(e.button === 0 ? MouseButton.Left
      : e.button === 2 ? MouseButton.Right : MouseButton.Other);
  });
  canvas.addEventListener('pointerup', (e) => {
    if (!running) return;
    Module._web_pointer(...pointerAt(e));
    if (e.pointerType === 'touch') {
      if (touchDown) Module._web_mouse_down(MouseButton.Left);
      touchDown = false;
    }
    Module._web_mouse_up();
  });
  canvas.addEventListener('pointercancel', () => { touchDown = false; });
  canvas.addEventListener('contextmenu', (e) => {
    e.preventDefault();
    if (!running || !touchDown) return;
    touchDown = false;
    Module._web_mouse_down(MouseButton.Right);
    Module._web_mouse_up();
  });
  let wheelRest = 0;
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    if (!running) return;
    wheelRest += e.deltaMode === 0 ? -e.deltaY : -e.deltaY * 40;
    const notches = Math.trunc(wheelRest / 100);
    wheelRest -= notches * 100;
    if (notches) Module._web_wheel(notches);
  }, { passive: false });

  // The keys with a meaning of their own, as the engine's input layer names them.
  const inputKeys = {
    Enter: InputKey.Enter, ' ': InputKey.Space, Escape: InputKey.Escape,
    Backspace: InputKey.Backspace, ArrowUp: InputKey.Up, ArrowDown: InputKey.Down,
    ArrowLeft: InputKey.Left, ArrowRight: InputKey.Right, PageUp: InputKey.PageUp,
    PageDown: InputKey.PageDown,
  };
  // Keys pressed in a message box or the page's menu stay there. On a panel's control the
  // input layer takes them, as it does over the picture (it moves between the controls and
  // acts on the one it stands on), and the browser's own handling of the key (a button's
  // click, a radio button's arrows) is left out; a text edit keeps the keys that edit text,
  // and only the up and down arrows and Tab leave it. Tab and Shift+Tab on a panel go through
  // the panel's tab order as the engine keeps it (over the picture they stay the browser's,
  // which reach the page's menu button).
  const elsewhere = (t) => !!(t && t.closest && t.closest('dialog, #menu, #menu-button'));
  const editing = (t) => !!(t && t.matches && t.matches('.control input:not([readonly])'));
  const takenByEdit = (e) => editing(e.target) && !['ArrowUp', 'ArrowDown', 'Tab'].includes(e.key);
  const onControl = (t) => !!(t && t.closest && t.closest('.control'));
  // Each key reaches the engine in its turn among the engine's calls: a key that acts on a
  // panel may open a message box, which suspends the call until it is answered.
  const keyCall = (fn) => engineCall(async () => {
    if (!running) return;
    await fn();
    present();
    syncPanels();
    if (Module._web_ended()) ended();
  });
  document.addEventListener('keydown', (e) => {
    unlockSound();
    if (!running || elsewhere(e.target) || takenByEdit(e)) return;
    if (e.key.startsWith('F') && e.key.length > 1) return;  // the browser's own keys
    const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
    const plain = !e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey;
    let key = null;
    if (plain && e.key in inputKeys) key = inputKeys[e.key];
    else if (plain && (e.key === 'a' || e.key === 'A') && !e.repeat) key = InputKey.A;
    else if (e.key === 'Tab' && onControl(e.target) && !e.ctrlKey && !e.altKey && !e.metaKey) {
      key = e.shiftKey ? InputKey.BackTab : InputKey.Tab;
    }
    if (e.key in inputKeys || key === InputKey.Tab || key === InputKey.BackTab) e.preventDefault();
    keyCall(async () => {
      Module._web_key_down(mods);
      if (key !== null) await call('web_press_key', key);
    });
  });
  document.addEventListener('keyup', (e) => {
    if (!running || elsewhere(e.target) || takenByEdit(e)) return;
    // A button's click on Space comes when the key is let go.
    if (onControl(e.target) && e.key in inputKeys) e.preventDefault();
    keyCall(() => Module._web_key_up());
  });
}

// The game takes the keys: the canvas holds the focus (keys on the menu's button or in the
// menu stay there).
function giveKeysToGame() {
  canvas.focus({ preventScroll: true });
}

// Opens or closes the page's menu (its button tells assistive technology which). However it
// closes, a focus left on its button or inside it goes back to the game.
function showMenu(shown) {
  document.getElementById('menu').hidden = !shown;
  document.getElementById('menu-button').setAttribute('aria-expanded', String(shown));
  if (shown) listSlots();
  else if (document.activeElement && document.activeElement.closest('#menu, #menu-button')) giveKeysToGame();
}

// A pad press in the message box or the page's menu, by the engine's rule for a modal box.
function answerPadInBox(button) {
  const action = Module._web_modal_pad_action(button);
  if (dialogs.isOpen()) {
    answerPad(action, dialogs.element, { close: () => dialogs.cancel(), pressDefault: true });
  } else {
    answerPad(action, document.getElementById('menu'), { close: () => showMenu(false) });
  }
}

// The engine waits in a message box, and no tick reads the pads meanwhile: the box does, once
// a frame, until it closes.
function readPadsWhileBoxOpen() {
  const read = async () => {
    if (!dialogs.isOpen()) return;
    if (gamepads) await gamepads.poll();
    requestAnimationFrame(read);
  };
  requestAnimationFrame(read);
}

function wireMenu() {
  const menu = document.getElementById('menu');
  const folderInput = document.getElementById('folder-input');
  const slotInput = document.getElementById('slot-input');
  const menuButton = document.getElementById('menu-button');
  menuButton.addEventListener('click', () => showMenu(menu.hidden));
  // Escape or a click or tap anywhere else closes the menu.
  document.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape' || menu.hidden || document.querySelector('dialog[open]')) return;
    e.stopPropagation();  // the game does not see this Escape
    showMenu(false);
  }, true);
  document.addEventListener('pointerdown', (e) => {
    if (!menu.hidden && !e.target.closest('#menu, #menu-button')) showMenu(false);
  });
  document.getElementById('open-game').addEventListener('click', () => folderInput.click());
  folderInput.addEventListener('change', async () => {
    const entries = Array.from(folderInput.files, (file) => ({ path: file.webkitRelativePath || file.name, file }));
    await takeGame(entries);
  });
  // The player's game stays stored while the demo is played; the choice is remembered.
  const playDemo = document.getElementById('play-demo');
  const playOwn = document.getElementById('play-own');
  playDemo.hidden = !ownGame;
  playOwn.hidden = ownGame || !storage.hasOwnGame();
  playDemo.addEventListener('click', () => {
    localStorage.setItem(GAME_CHOICE, 'demo');
    location.reload();
  });
  playOwn.addEventListener('click', () => {
    localStorage.setItem(GAME_CHOICE, 'own');
    location.reload();
  });
  const volume = document.getElementById('volume');
  volume.min = String(MinMusicVolume);
  volume.max = String(MaxMusicVolume);
  volume.value = String(Module._web_volume());
  // Kept in the options file when the slider is let go, not at every step. Writing the file
  // waits for the browser's storage (the engine's call is suspended meanwhile), so it is an
  // asynchronous call like any other that may write a file.
  volume.addEventListener('input', () => globalThis.tamrikMusic.setVolume(Number(volume.value)));
  volume.addEventListener('change', () => engineCall(async () => {
    await call('web_set_volume', Number(volume.value));
    return storage.persist();
  }));
  // Every slot in one file, and back: a file that does not check out changes nothing.
  const archiveInput = document.getElementById('archive-input');
  document.getElementById('upload-all').addEventListener('click', () => archiveInput.click());
  archiveInput.addEventListener('change', async () => {
    const [file] = archiveInput.files;
    archiveInput.value = '';
    if (!file) return;
    const { slots, error } = unpackSlots(new Uint8Array(await file.arrayBuffer()));
    if (error) {
      note(`${file.name} を読み込めませんでした: ${error}セーブは変わっていません。`);
      return;
    }
    await storage.restoreSlots(ownGame, slots);
    note(`${file.name} からセーブを読み込みました。`);
    listSlots();
  });
  document.getElementById('upload-slots').addEventListener('click', () => slotInput.click());
  slotInput.addEventListener('change', async () => {
    const refused = await storage.uploadSlots(ownGame, Array.from(slotInput.files));
    note(refused.length
      ? `読み込めないファイル: ${refused.join(', ')}（${StartupSlotName}〜${slotName(LastPlayerSlot)}、${SlotFileSize} バイトのセーブファイルのみ）`
      : 'セーブファイルを読み込みました。');
    listSlots();
  });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', async (e) => {
    e.preventDefault();
    await takeGame(await droppedEntries(e.dataTransfer.items));
  });
}

function note(message) {
  document.getElementById('menu-note').textContent = message;
}

async function takeGame(entries) {
  let problem;
  try {
    problem = await storage.importGame(entries);
  } catch (err) {
    // The browser's storage refused (full, or not allowed): the demo stays.
    problem = `ゲームを保存できませんでした: ${err.message || err}`;
  }
  if (problem) {
    note(problem);
    showMenu(true);
    return;
  }
  localStorage.setItem(GAME_CHOICE, 'own');
  location.reload();
}

// What the menu says of the browser's keeping of the saves. Some browsers ask the player
// and answer only once the player has: meanwhile the menu says it waits for that answer.
const KEEPING_TEXTS = {
  kept: 'セーブの保存: 永続（ブラウザは空き容量が足りなくなっても消しません）',
  asking: 'セーブの保存: 永続保存の許可をブラウザに求め、答えを待っています（ブラウザが尋ねていたら答えてください。それまでは空き容量が足りないとブラウザが消すことがあります）',
  refused: 'セーブの保存: 永続保存は許可されませんでした（空き容量が足りないとブラウザが消すことがあります。ファイルに保存しておいてください）',
  'not-asked': 'セーブの保存: 通常（空き容量が足りないとブラウザが消すことがあります）',
  unsupported: 'セーブの保存: このブラウザは永続保存に対応していません',
};
function showKeeping(state) {
  const label = document.getElementById('storage-kept');
  label.textContent = KEEPING_TEXTS[state];
  label.dataset.state = state;
  offerSlotFile();
}

// While the browser does not keep the storage for good, the slot file saved last is offered
// beside what the menu says of it, to be kept as a file.
let offeredLink = null;
function offerSlotFile() {
  const offer = document.getElementById('slot-offer');
  if (offeredLink) URL.revokeObjectURL(offeredLink);
  offeredLink = null;
  const slot = storage.keeping() !== 'kept' && storage.newestSlot(ownGame);
  offer.hidden = !slot;
  if (!slot) return;
  offeredLink = URL.createObjectURL(new Blob([slot.bytes], { type: 'application/octet-stream' }));
  offer.href = offeredLink;
  offer.download = slot.name;
  offer.textContent = `最後のセーブ（${slot.name}）をファイルに保存`;
}

let slotLinks = [];
function listSlots() {
  const list = document.getElementById('slot-files');
  for (const url of slotLinks) URL.revokeObjectURL(url);
  slotLinks = [];
  list.replaceChildren();
  const all = document.getElementById('download-all');
  all.href = URL.createObjectURL(new Blob([packSlots(storage.slotSet(ownGame))], { type: 'application/octet-stream' }));
  all.download = ARCHIVE_NAME;
  slotLinks.push(all.href);
  offerSlotFile();
  for (const { name, bytes } of storage.slots(ownGame)) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    slotLinks.push(a.href);
    a.download = name;
    a.textContent = name;
    const li = document.createElement('li');
    li.append(a);
    list.append(li);
  }
}

async function boot() {
  status.textContent = '読み込み中…';
  const base = new URL('.', location.href).href;
  const page = {
    codec,
    text,
    dialogs: null,
    setPointerVisible(visible) {
      canvas.style.cursor = visible ? 'default' : 'none';
    },
  };
  // The engine, its data and the fonts are asked for first and load together; the work that
  // needs no download is done while they come (the engine plays no music and draws no text
  // before it starts).
  const engine = window.createTamrik({
    tamrikPage: page,
    preRun: [(m) => { m.ENV.TAMRIK_WINDIR = PATHS.config; }],
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
  });
  const fonts = loadFonts(base).then(warmUpFonts);
  fonts.catch(() => {});  // reported where it is awaited
  codec.encode('');  // builds the encoder's table now rather than in the first name entry
  globalThis.tamrikMusic = new globalThis.TamrikMusic({ soundfontUrl: `${base}TimGM6mb.sf2` });
  Module = await engine;
  await fonts;
  dialogs = page.dialogs = createDialogs(document.body, readPadsWhileBoxOpen);
  storage = createStorage(Module);
  storage.onKeeping = showKeeping;
  showKeeping(storage.keeping());
  await storage.mount();
  // A panel action may save a slot or the settings: the storage is written at once.
  const act = (name, action, argument = '') => engineCall(async () => {
    if (!running) return;
    await call('web_act', name, action, argument);
    present();
    syncPanels();
    if (Module._web_ended()) ended();
    storage.persist();
  });
  const focused = (name) => engineCall(() => { if (running) Module.ccall('web_focus', null, ['string'], [name]); });
  panels = createPanels(stage, act, focused);
  wireInput();
  wireLayout();
  window.addEventListener('pagehide', () => storage.persist());
  document.addEventListener('visibilitychange', () => {
    audioFollowsTab();
    if (document.hidden) storage.persist();
  });

  // The stored game unless the player chose the demo; test mode plays the built-in demo
  // unless ?game=own asks for the stored game.
  ownGame = storage.hasOwnGame() &&
    (testMode ? params.get('game') === 'own' : localStorage.getItem(GAME_CHOICE) !== 'demo');
  const where = storage.prepare(ownGame);
  Module._web_create(testMode ? 1 : 0);
  gamepads = createGamepads(call, {
    isOpen: () => dialogs.isOpen() || !document.getElementById('menu').hidden,
    blocksEngine: () => dialogs.isOpen(),
    press: answerPadInBox,
  });
  wireMenu();
  running = true;
  const started = await engineCall(() => call('web_start', where.data, where.slots));
  present(true);
  syncPanels();
  if (!started) ended();
  status.textContent = testMode ? '' : 'クリックすると音が出ます。';
  if (!testMode) requestAnimationFrame(frame);
  warmUpAhead();
  bringMemoryIn(Module);
  whenIdle(() => {
    globalThis.tamrikMusic.startOutput();
    audioFollowsTab();
  });
  keepForOffline();
  await storage.persist();
}

// After one visit the page starts and plays without the network: its service worker keeps
// this build's files (sw.js, written by the build).
function keepForOffline() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').catch((err) => {
    console.warn('the page cannot be kept for playing offline:', err.message || err);
  });
}

// What tests and the benchmark script use.
window.tamrik = {
  testMode,
  ready: null,
  // Runs n ticks (test mode); returns the number of the last tick run.
  advance: (n) => engineCall(async () => {
    for (let i = 0; i < n && running; ++i) {
      const start = performance.now();
      await tick();
      tickTimes.push(performance.now() - start);
    }
    return Module._web_tick_count();
  }),
  state: () => engineCall(() => Module.UTF8ToString(Module._web_state_json())),
  controls: () => engineCall(() => JSON.parse(Module.UTF8ToString(Module._web_all_controls_json()))),
  tickTimes: () => tickTimes.slice(),
  persist: () => storage.persist(),
  busy: () => inCall > 0,
  game: () => (ownGame ? 'own' : 'demo'),
};
window.tamrik.ready = boot().catch((err) => {
  console.error('the game could not start:', err);
  status.textContent = `起動できませんでした: ${err}`;
  throw err;
});
