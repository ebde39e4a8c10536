// The page's files. The demo title is built in (/demo); the player's own game and every slot
// file live in the browser's storage (IndexedDB, mounted at /persist), so the next visit
// starts at once. Slot files are the desktop's very bytes: they can be downloaded and
// uploaded, and a game moves between the two. The first time the player saves, opens their
// own game or brings slots in, the browser is asked to keep the storage for good (never to
// evict it when space runs short).
import {
  FirstPlayerSlot, LastPlayerSlot, SlotFileSize, SlotNamePrefix, SlotSignature, StartupSlotName,
} from './enums.js';

// Every slot file, the start-up slot too, is SlotFileSize bytes that begin with SlotSignature.
export const isSlotFile = (bytes) => bytes.length === SlotFileSize && SlotSignature.every((b, k) => bytes[k] === b);
// The file name of slot n (0 to 255): the prefix and two upper-case hexadecimal digits.
export const slotName = (n) => SlotNamePrefix + n.toString(16).toUpperCase().padStart(2, '0');
// The numbers of the player's slots, DATA01 to DATA06.
export const PLAYER_SLOTS = Array.from({ length: LastPlayerSlot - FirstPlayerSlot + 1 }, (_, i) => FirstPlayerSlot + i);
const isSlotName = (name) => name === StartupSlotName || PLAYER_SLOTS.some((n) => slotName(n) === name);
const ROOT = '/persist';
export const PATHS = {
  demoData: '/demo/data/',
  demoStart: `/demo/${StartupSlotName}`,
  demoSlots: `${ROOT}/demo-slots/`,
  game: `${ROOT}/game/`,
  gameSlots: `${ROOT}/game-slots/`,
  config: `${ROOT}/config`,
};

// The engine's rule that finds a game folder, the installer's: the index among paths (the files
// picked or dropped) of the game's start-up slot, or -1; heads holds the first bytes of each
// file, SlotSignature.length of them apiece.
function findStartupSlot(Module, paths, heads) {
  const text = new TextEncoder().encode(`${paths.join('\n')}\0`);
  const at = Module._malloc(text.length + heads.length);
  try {
    Module.HEAPU8.set(text, at);
    Module.HEAPU8.set(heads, at + text.length);
    return Module._web_find_startup_slot(at, at + text.length, paths.length);
  } finally {
    Module._free(at);
  }
}

// The browser's storage manager, where there is one (none where the page's code runs
// outside a browser, as in its tests under Node.js).
const storageManager = () => globalThis.navigator && globalThis.navigator.storage;

export function createStorage(Module) {
  const FS = Module.FS;
  let syncing = null;  // the write to the storage under way
  let queued = null;   // the one to follow it, shared by every call made meanwhile

  const exists = (path) => FS.analyzePath(path).exists;
  const ensureDir = (path) => {
    let at = '';
    for (const part of path.split('/').filter(Boolean)) {
      at += `/${part}`;
      if (!exists(at)) FS.mkdir(at);
    }
  };
  const removeTree = (path) => {
    if (!exists(path)) return;
    for (const name of FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const child = `${path}/${name}`;
      if (FS.isDir(FS.stat(child).mode)) removeTree(child);
      else FS.unlink(child);
    }
    FS.rmdir(path);
  };
  const slotsOf = (game) => (game ? PATHS.gameSlots : PATHS.demoSlots);
  const slotPath = (game, n) => slotsOf(game) + slotName(n);

  // Whether the browser keeps the storage for good: 'kept', 'asking', 'refused', 'not-asked'
  // or 'unsupported'; told to onKeeping.
  let keeping = 'not-asked';
  let asked = false;
  const setKeeping = (state) => {
    keeping = state;
    storage.onKeeping(state);
  };
  // The slot files' times: a change since the page started is the player's first save.
  const slotTimes = () => [false, true].flatMap((game) => PLAYER_SLOTS.map((n) => {
    const path = slotPath(game, n);
    return exists(path) ? FS.stat(path).mtime.getTime() : 0;
  })).join();
  let startTimes = '';

  const storage = {
    // Mounts the persistent storage and reads it in.
    async mount() {
      ensureDir(ROOT);
      FS.mount(Module.IDBFS, {}, ROOT);
      await new Promise((resolve) => FS.syncfs(true, () => resolve()));
      for (const dir of [PATHS.demoSlots, PATHS.gameSlots, PATHS.config]) ensureDir(dir);
      startTimes = slotTimes();
      const manager = storageManager();
      if (manager && manager.persisted) {
        manager.persisted().then((kept) => { if (kept && !asked) setKeeping('kept'); }, () => {});
      } else {
        setKeeping('unsupported');
      }
    },

    // Called with the keeping state whenever it changes.
    onKeeping() {},
    keeping: () => keeping,

    // Asks the browser, once, to keep the storage for good.
    async keepForGood() {
      if (asked) return;
      asked = true;
      const manager = storageManager();
      if (!manager || !manager.persist) {
        setKeeping('unsupported');
        return;
      }
      setKeeping('asking');
      const granted = await manager.persist().catch(() => false);
      setKeeping(granted ? 'kept' : 'refused');
    },

    // Writes what changed to the persistent storage. A call made while a write runs is
    // answered by the next write, which starts when that one ends (the running one may have
    // missed the call's changes); every call made meanwhile shares it.
    persist() {
      if (!asked && slotTimes() !== startTimes) storage.keepForGood();
      if (syncing) {
        queued ??= syncing.then(() => {
          queued = null;
          return storage.persist();
        });
        return queued;
      }
      syncing = new Promise((resolve) => FS.syncfs(false, (err) => {
        if (err) console.warn('saving to the browser storage failed:', err);
        resolve();
      })).finally(() => { syncing = null; });
      return syncing;
    },

    hasOwnGame() {
      return exists(PATHS.game + StartupSlotName);
    },

    // The data folder and the slot folder of the game to play, with the start-up slot in
    // place (a new slot folder gets the game's DATA00).
    prepare(ownGame) {
      const slots = slotsOf(ownGame);
      ensureDir(slots);
      if (!exists(slots + StartupSlotName)) {
        FS.writeFile(slots + StartupSlotName, FS.readFile(ownGame ? PATHS.game + StartupSlotName : PATHS.demoStart));
      }
      return { data: ownGame ? PATHS.game : PATHS.demoData, slots };
    },

    // Takes the player's own game from a list of { path, file } (a folder picked or dropped):
    // the game's data folder is found by the engine's rule, the one the installer recognises
    // a medium by; slot files DATA01-DATA06 are taken from it or from the folder above it (an
    // install folder holding its copy of the medium). Returns an error text, or '' when the
    // game was taken.
    async importGame(entries) {
      storage.keepForGood();
      const paths = entries.map((e) => e.path.replace(/\\/g, '/').replace(/^\/+/, ''));
      const dirOf = (p) => (p.includes('/') ? p.slice(0, p.lastIndexOf('/') + 1) : '');
      const nameOf = (p) => p.slice(p.lastIndexOf('/') + 1);
      const size = SlotSignature.length;
      const heads = new Uint8Array(entries.length * size);
      await Promise.all(entries.map(async (e, i) => {
        heads.set(new Uint8Array(await e.file.slice(0, size).arrayBuffer()), i * size);
      }));
      const found = findStartupSlot(Module, paths, heads);
      if (found < 0) return 'ゲームのフォルダ（署名のある DATA00 のあるフォルダ）が見つかりません。';
      const root = dirOf(paths[found]);
      const parent = root ? dirOf(root.slice(0, -1)) : null;
      removeTree(PATHS.game.slice(0, -1));
      ensureDir(PATHS.game);
      for (let i = 0; i < entries.length; ++i) {
        const p = paths[i];
        if (!p.startsWith(root) || p.split('/').includes('..')) continue;
        let rel = p.slice(root.length);
        if (p === paths[found]) rel = StartupSlotName;  // the start-up slot, in the engine's spelling
        ensureDir(PATHS.game + dirOf(rel));
        FS.writeFile(PATHS.game + rel, new Uint8Array(await entries[i].file.arrayBuffer()));
      }
      // The game's own start-up slot always comes with it; the player's saves stay unless
      // the folder brings its own.
      ensureDir(PATHS.gameSlots);
      FS.writeFile(PATHS.gameSlots + StartupSlotName, FS.readFile(PATHS.game + StartupSlotName));
      for (const n of PLAYER_SLOTS) {
        const name = slotName(n);
        const found = [root, parent].filter((d) => d !== null)
          .map((d) => paths.findIndex((p) => dirOf(p) === d && nameOf(p).toUpperCase() === name))
          .find((i) => i >= 0);
        if (found === undefined) continue;
        const bytes = new Uint8Array(await entries[found].file.arrayBuffer());
        if (bytes.length === SlotFileSize) FS.writeFile(PATHS.gameSlots + name, bytes);
      }
      await storage.persist();
      return '';
    },

    // The slot files of a game: [{ name, bytes }].
    slots(ownGame) {
      const dir = slotsOf(ownGame);
      const out = [];
      for (const name of [StartupSlotName, ...PLAYER_SLOTS.map(slotName)]) {
        if (exists(dir + name)) out.push({ name, bytes: FS.readFile(dir + name) });
      }
      return out;
    },

    // The slot file of a game written last, DATA01-DATA06 ({ name, bytes }), or null.
    newestSlot(ownGame) {
      let newest = 0;
      let newestTime = -Infinity;
      for (const n of PLAYER_SLOTS) {
        if (!exists(slotPath(ownGame, n))) continue;
        const time = FS.stat(slotPath(ownGame, n)).mtime.getTime();
        if (time >= newestTime) [newest, newestTime] = [n, time];
      }
      return newest ? { name: slotName(newest), bytes: FS.readFile(slotPath(ownGame, newest)) } : null;
    },

    // The six slots DATA01-DATA06 of a game: each its bytes, or null when never saved.
    slotSet(ownGame) {
      return PLAYER_SLOTS.map((n) => (exists(slotPath(ownGame, n)) ? FS.readFile(slotPath(ownGame, n)) : null));
    },

    // Puts back a set of six slots (slotSet's form): a slot the set holds replaces the one
    // stored, a slot it lacks leaves the stored one as it is.
    async restoreSlots(ownGame, slots) {
      storage.keepForGood();
      slots.forEach((bytes, i) => { if (bytes) FS.writeFile(slotPath(ownGame, i + 1), bytes); });
      await storage.persist();
    },

    // Takes uploaded slot files; returns the names refused.
    async uploadSlots(ownGame, files) {
      storage.keepForGood();
      const refused = [];
      for (const file of files) {
        const name = file.name.toUpperCase();
        if (!isSlotName(name) || file.size !== SlotFileSize) {
          refused.push(file.name);
          continue;
        }
        FS.writeFile(slotsOf(ownGame) + name, new Uint8Array(await file.arrayBuffer()));
      }
      await storage.persist();
      return refused;
    },
  };
  return storage;
}

// The files of a dropped folder, as { path, file }.
export async function droppedEntries(items) {
  const out = [];
  const walk = async (entry, prefix) => {
    if (entry.isFile) {
      const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
      out.push({ path: prefix + entry.name, file });
    } else if (entry.isDirectory) {
      const reader = entry.createReader();
      for (;;) {
        const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
        if (!batch.length) break;
        for (const child of batch) await walk(child, `${prefix}${entry.name}/`);
      }
    }
  };
  const roots = [];
  for (const item of items) {
    const entry = item.webkitGetAsEntry && item.webkitGetAsEntry();
    if (entry) roots.push(entry);
  }
  for (const entry of roots) await walk(entry, '');
  return out;
}
