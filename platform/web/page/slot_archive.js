// Every save slot in one file, so a player can keep a copy of the game's saves outside the
// browser and bring it back in one step. The file holds the six slots DATA01-DATA06:
//
//   offset  size  content
//   0       8     "TMRKSAVE"
//   8       2     format version, 1 (little-endian)
//   10      2     number of slots, 6
//   12      4     CRC-32 (as zip's) of every byte after this header
//   16      6 x   one entry per slot, DATA01 first: its length (4 bytes, little-endian; 1088,
//           1092  or 0 for a slot never saved) and 1088 bytes (the slot file, or zeros)
//
// 6568 bytes in all. A file is taken only when every part of it checks out.
import { SlotFileSize as SLOT_SIZE } from './enums.js';
import { isSlotFile, PLAYER_SLOTS, slotName } from './storage.js';

export const ARCHIVE_NAME = 'tamrik-saves.tmks';
export const SLOT_COUNT = PLAYER_SLOTS.length;
const MAGIC = 'TMRKSAVE';
const VERSION = 1;
const HEADER = 16;
const ENTRY = 4 + SLOT_SIZE;
export const ARCHIVE_SIZE = HEADER + SLOT_COUNT * ENTRY;

let crcTable = null;
function crc32(bytes) {
  if (!crcTable) {
    crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c >>> 0;
    }
  }
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// The file for slots: an array of six Uint8Array (a slot's 1088 bytes) or null (no slot).
export function packSlots(slots) {
  const out = new Uint8Array(ARCHIVE_SIZE);
  const view = new DataView(out.buffer);
  for (let i = 0; i < MAGIC.length; ++i) out[i] = MAGIC.charCodeAt(i);
  view.setUint16(8, VERSION, true);
  view.setUint16(10, SLOT_COUNT, true);
  for (let n = 0; n < SLOT_COUNT; ++n) {
    const slot = slots[n];
    if (!slot) continue;
    if (slot.length !== SLOT_SIZE) throw new Error(`${slotName(PLAYER_SLOTS[n])} is not a slot file`);
    view.setUint32(HEADER + n * ENTRY, SLOT_SIZE, true);
    out.set(slot, HEADER + n * ENTRY + 4);
  }
  view.setUint32(12, crc32(out.subarray(HEADER)), true);
  return out;
}

// The slots of a file ({ slots }: six Uint8Array or null), or what is wrong with it
// ({ error }: a sentence for the player).
export function unpackSlots(bytes) {
  const isArchive = bytes.length >= MAGIC.length && [...MAGIC].every((c, i) => bytes[i] === c.charCodeAt(0));
  if (!isArchive) return { error: 'まとめたセーブファイルではありません。' };
  if (bytes.length < ARCHIVE_SIZE) return { error: 'ファイルが途中で切れています。' };
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (view.getUint16(8, true) !== VERSION || view.getUint16(10, true) !== SLOT_COUNT) {
    return { error: 'この版では読めない形式のファイルです。' };
  }
  if (bytes.length !== ARCHIVE_SIZE) return { error: 'ファイルの大きさが合いません。' };
  if (view.getUint32(12, true) !== crc32(bytes.subarray(HEADER))) return { error: 'ファイルが壊れています。' };
  const slots = [];
  for (let n = 0; n < SLOT_COUNT; ++n) {
    const length = view.getUint32(HEADER + n * ENTRY, true);
    const slot = bytes.slice(HEADER + n * ENTRY + 4, HEADER + (n + 1) * ENTRY);
    if (length === 0 && slot.every((b) => b === 0)) {
      slots.push(null);
    } else if (length === SLOT_SIZE && isSlotFile(slot)) {
      slots.push(slot);
    } else {
      return { error: `${slotName(PLAYER_SLOTS[n])} がセーブデータではありません。` };
    }
  }
  return { slots };
}
