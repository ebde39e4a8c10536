// The page's Shift-JIS codec against the table that the desktop's codec is tested with too.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {codec} from '../page/codec.js';

const table = JSON.parse(
  readFileSync(new URL('../../../tests/support/sjis_table.json', import.meta.url), 'utf8'));
const bytes = hex => Uint8Array.from(hex.replaceAll(' ', '').match(/../g), h => parseInt(h, 16));

test('decodes both byte ranges, and what does not decode, as the desktop does', () => {
  for (const c of table.decode) assert.equal(codec.decode(bytes(c.sjis)), c.text, c.what);
});

test('encodes as the desktop does, and refuses what has no Shift-JIS form', () => {
  for (const c of table.encode) {
    assert.deepEqual(codec.encode(c.text), c.sjis === null ? null : bytes(c.sjis), c.what);
  }
});
