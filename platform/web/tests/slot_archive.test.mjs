// The file that holds every save slot: what is packed comes back the same, empty slots
// included, and a file that does not check out is refused whole with a reason.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

// The page as built (TAMRIK_WEB_PAGE): its modules import the constants written from the engine.
const { ARCHIVE_SIZE, packSlots, unpackSlots } =
  await import(pathToFileURL(path.join(process.env.TAMRIK_WEB_PAGE, 'slot_archive.js')).href);

const SIGNATURE = Buffer.from('Morvane\0', 'latin1');
function slot(seed) {
  const bytes = new Uint8Array(1088);
  for (let i = 0; i < bytes.length; ++i) bytes[i] = (i * 31 + seed) & 0xff;
  bytes.set(SIGNATURE);
  return bytes;
}
const slots = [slot(1), null, slot(3), null, null, slot(6)];

test('six slots, some never saved, come back as they were packed', () => {
  const file = packSlots(slots);
  assert.equal(file.length, ARCHIVE_SIZE);
  assert.equal(ARCHIVE_SIZE, 6568);
  assert.equal(Buffer.from(file.subarray(0, 8)).toString('latin1'), 'TMRKSAVE');
  assert.deepEqual(unpackSlots(file), { slots });
  assert.deepEqual(unpackSlots(packSlots([null, null, null, null, null, null])).slots, [null, null, null, null, null, null]);
});

test('a truncated, foreign, damaged or changed file is refused with its reason', () => {
  const good = packSlots(slots);
  const changed = (at, value) => {
    const copy = good.slice();
    copy[at] = value;
    return copy;
  };
  // A slot that claims to be saved but bears no slot signature, its CRC made right again.
  const unsigned = packSlots([slot(1), null, null, null, null, null]);
  unsigned[16 + 4] = 0x20;
  const resealed = packSlots([null, null, null, null, null, null]);
  resealed.set(unsigned.subarray(16), 16);
  const crcOf = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) {
      c ^= b;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    }
    return (c ^ 0xffffffff) >>> 0;
  };
  new DataView(resealed.buffer).setUint32(12, crcOf(resealed.subarray(16)), true);
  const cases = [
    ['truncated', good.subarray(0, good.length - 1), 'ファイルが途中で切れています。'],
    ['header only', good.subarray(0, 16), 'ファイルが途中で切れています。'],
    ['empty', new Uint8Array(0), 'まとめたセーブファイルではありません。'],
    ['a slot file itself', slot(2), 'まとめたセーブファイルではありません。'],
    ['foreign', Buffer.from('PK\x03\x04 not a save'), 'まとめたセーブファイルではありません。'],
    ['longer', Buffer.concat([good, Buffer.alloc(1)]), 'ファイルの大きさが合いません。'],
    ['another version', changed(8, 2), 'この版では読めない形式のファイルです。'],
    ['a byte changed', changed(100, good[100] ^ 1), 'ファイルが壊れています。'],
    ['a slot without signature', resealed, 'DATA01 がセーブデータではありません。'],
  ];
  for (const [what, bytes, error] of cases) assert.deepEqual(unpackSlots(new Uint8Array(bytes)), { error }, what);
});
