// The page's storage at its edges, over an in-memory file system in place of the browser's:
// slot uploads at and beside each limit (the six slots and the start-up slot, 1088 bytes,
// any letter case), a second upload, and a game folder taken from a crafted list of files
// (names that climb out of it, absolute names, backslashes), checking the whole file tree.
// Needs TAMRIK_WEB_PAGE (the browser build's page/).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

// The page as built (TAMRIK_WEB_PAGE): its modules import the constants written from the engine.
const built = (name) => import(pathToFileURL(path.join(process.env.TAMRIK_WEB_PAGE, name)).href);
const { createStorage, PATHS } = await built('storage.js');
const { SlotFileSize: SLOT_SIZE } = await built('enums.js');

// The part of the file system the storage uses, as a map of path to bytes (folders: null).
// Paths are taken as given, so a name that climbs out shows where it would land.
function memoryModule() {
  const nodes = new Map([['/', null]]);
  const DIR = 0o40000;
  const normal = (p) => {
    const parts = [];
    for (const part of p.split('/')) {
      if (part === '' || part === '.') continue;
      if (part === '..') parts.pop();
      else parts.push(part);
    }
    return `/${parts.join('/')}`;
  };
  const parentOf = (p) => normal(p).replace(/\/[^/]*$/, '') || '/';
  const need = (p) => {
    if (!nodes.has(normal(p))) throw new Error(`ENOENT ${p}`);
    return normal(p);
  };
  const FS = {
    analyzePath: (p) => ({ exists: nodes.has(normal(p)) }),
    mkdir: (p) => {
      need(parentOf(p));
      nodes.set(normal(p), null);
    },
    writeFile: (p, data) => {
      if (nodes.get(need(parentOf(p))) !== null) throw new Error(`ENOTDIR ${p}`);
      nodes.set(normal(p), new Uint8Array(data));
    },
    readFile: (p) => {
      const bytes = nodes.get(need(p));
      if (!bytes) throw new Error(`EISDIR ${p}`);
      return bytes;
    },
    readdir: (p) => {
      const dir = need(p);
      const prefix = dir === '/' ? '/' : `${dir}/`;
      const names = [...nodes.keys()].filter((k) => k.startsWith(prefix) && k !== dir)
        .map((k) => k.slice(prefix.length)).filter((k) => !k.includes('/'));
      return ['.', '..', ...names];
    },
    stat: (p) => ({ mode: nodes.get(need(p)) === null ? DIR : 0o100000 }),
    isDir: (mode) => (mode & DIR) === DIR,
    unlink: (p) => nodes.delete(need(p)),
    rmdir: (p) => nodes.delete(need(p)),
    mount: () => {},
    syncfs: (_populate, done) => done(null),
  };
  const Module = { FS, IDBFS: {}, nodes, startupSlot: null };
  return Object.assign(Module, engineStandIn(Module));
}

// The engine's rule that finds a game folder lives in its WebAssembly, which these tests do not
// load (the browser tests play it): the stand-in takes the file named Module.startupSlot.
function engineStandIn(Module) {
  const HEAPU8 = new Uint8Array(1 << 20);
  return {
    HEAPU8,
    _malloc: () => 0,
    _free: () => {},
    _web_find_startup_slot: (at, _heads, count) => {
      const text = new TextDecoder().decode(HEAPU8.subarray(at, HEAPU8.indexOf(0, at)));
      return text.split('\n').slice(0, count).indexOf(Module.startupSlot);
    },
  };
}

// A file of the page's file list: a Blob with its name.
const file = (name, bytes) => Object.assign(new Blob([bytes]), { name });
const slot = (mark, size = SLOT_SIZE) => {
  const b = new Uint8Array(size);
  b.set([0x4d, 0x6f, 0x72, 0x76, 0x61, 0x6e, 0x65, 0x00]);
  if (size > 600) b[600] = mark;
  return b;
};

async function mountedStorage() {
  const Module = memoryModule();
  const storage = createStorage(Module);
  await storage.mount();
  return { Module, storage };
}

test('slot uploads take DATA00 to DATA06 of 1088 bytes in any letter case and nothing else', async () => {
  const { storage } = await mountedStorage();
  const cases = [
    ['DATA00', SLOT_SIZE, true],
    ['DATA01', SLOT_SIZE, true],
    ['DATA06', SLOT_SIZE, true], // the last of the six
    ['data05', SLOT_SIZE, true],
    ['DATA07', SLOT_SIZE, false],
    ['DATAFF', SLOT_SIZE, false],
    ['DATA02', SLOT_SIZE - 1, false],
    ['DATA03', SLOT_SIZE + 1, false],
    ['DATA04.bak', SLOT_SIZE, false],
    ['xDATA04', SLOT_SIZE, false],
    ['../DATA04', SLOT_SIZE, false],
  ];
  for (const ownGame of [false, true]) {
    const files = cases.map(([name, size], i) => file(name, slot(i, size)));
    const refused = await storage.uploadSlots(ownGame, files);
    assert.deepEqual(refused, cases.filter(([, , taken]) => !taken).map(([name]) => name));
    const kept = Object.fromEntries(storage.slots(ownGame).map((s) => [s.name, s.bytes[600]]));
    assert.deepEqual(kept, { DATA00: 0, DATA01: 1, DATA05: 3, DATA06: 2 });
    // The second upload of a slot replaces the first.
    assert.deepEqual(await storage.uploadSlots(ownGame, [file('DATA06', slot(99))]), []);
    assert.equal(storage.slots(ownGame).find((s) => s.name === 'DATA06').bytes[600], 99);
  }
});

test('a crafted game folder writes only into the game and its slots, never out of them', async () => {
  const { Module, storage } = await mountedStorage();
  const before = new Set(Module.nodes.keys());
  const text = (s) => new TextEncoder().encode(s);
  const entries = [
    ['Copy/TAMRIK/data00', slot(7)], // the start-up slot, found in any letter case
    ['Copy/TAMRIK/CG/TITLE.BMP', text('picture')],
    ['Copy/TAMRIK/../../escaped', text('out')],
    ['Copy/TAMRIK/CG/../../../escaped-2', text('out')],
    ['Copy/TAMRIK/CG\\..\\..\\..\\escaped-3', text('out')],
    ['/Copy/TAMRIK/SNX/START.SNX', text('scenario')], // an absolute name stays inside the folder
    ['Copy/TAMRIK/DATA06', slot(6)], // the last of the six slots, in the game folder
    ['Copy/DATA05', slot(5)], // from the folder above it, an install folder
    ['Copy/DATA04', slot(4, SLOT_SIZE - 1)], // no slot: too short
    ['Copy/TAMRIK/DATAFF', slot(9)],
    ['Copy/TAMRIK/SUB/DATA00', slot(8)], // a deeper start-up slot is just a file
  ].map(([path, bytes]) => ({ path, file: file(path.split(/[\\/]/).pop(), bytes) }));
  Module.startupSlot = 'Copy/TAMRIK/data00';
  assert.equal(await storage.importGame(entries), '');
  const added = [...Module.nodes.keys()].filter((p) => !before.has(p)).sort();
  const game = PATHS.game.slice(0, -1);
  assert.deepEqual(added, [
    game,
    `${game}/CG`, `${game}/CG/TITLE.BMP`,
    `${game}/DATA00`, `${game}/DATA06`, `${game}/DATAFF`,
    `${game}/SNX`, `${game}/SNX/START.SNX`,
    `${game}/SUB`, `${game}/SUB/DATA00`,
    `${PATHS.gameSlots}DATA00`, `${PATHS.gameSlots}DATA05`, `${PATHS.gameSlots}DATA06`,
  ].sort());
  assert.equal(Module.nodes.get(`${PATHS.gameSlots}DATA00`)[600], 7);

  // The second import: the start-up slot and the slots it brings replace the old ones, the
  // player's other saves stay.
  const again = [
    { path: 'Other/TAMRIK/DATA00', file: file('DATA00', slot(17)) },
    { path: 'Other/TAMRIK/DATA06', file: file('DATA06', slot(16)) },
  ];
  Module.startupSlot = 'Other/TAMRIK/DATA00';
  assert.equal(await storage.importGame(again), '');
  const marks = Object.fromEntries(storage.slots(true).map((s) => [s.name, s.bytes[600]]));
  assert.deepEqual(marks, { DATA00: 17, DATA05: 5, DATA06: 16 });
  assert.equal(Module.nodes.has(`${game}/CG/TITLE.BMP`), false, 'the former game is gone');
});
