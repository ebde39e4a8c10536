// The page's fonts are cut to the characters a Shift-JIS game can show: every one of those
// characters (each one- and two-byte code as the browser decodes it, and the yen sign) is
// drawn by the browser in the cut face exactly as in the whole face, as the engine's text
// takes it (a pixel set where the glyph covers half of it or more), in both faces, plain and
// bold, at the heights the engine uses.
// Needs TAMRIK_WEB_PAGE (the browser build's page/) and fonts-ipafont-gothic.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { open, pageAndBrowser } from './browser.mjs';

const session = pageAndBrowser({ mounts: { '/whole/': '/usr/share/fonts/opentype/ipafont-gothic' } });

test('every Shift-JIS character draws the same in the cut faces as in the whole ones', { timeout: 600000 }, async () => {
  const errors = [];
  const page = await open(session.browser, `${session.address}?test`, errors);
  const result = await page.evaluate(async () => {
    const decoder = new TextDecoder('shift_jis');
    const chars = new Set(['\u00a5']);
    const take = (bytes) => {
      const ch = decoder.decode(bytes);
      if (ch.length && !ch.includes('\ufffd')) chars.add(ch);
    };
    for (let b = 0x20; b < 0x100; ++b) if (!((b >= 0x81 && b <= 0x9f) || b >= 0xe0)) take(Uint8Array.of(b));
    for (let lead = 0x81; lead <= 0xfc; ++lead) {
      if (lead > 0x9f && lead < 0xe0) continue;
      for (let trail = 0x40; trail <= 0xfc; ++trail) if (trail !== 0x7f) take(Uint8Array.of(lead, trail));
    }
    const list = [...chars];
    const pairs = [['ipag', 'WholeGothic', 'CutGothic'], ['ipagp', 'WholePGothic', 'CutPGothic']];
    await Promise.all(pairs.flatMap(([file, whole, cut]) => [
      new FontFace(whole, 'url(whole/' + file + '.ttf)').load(),
      new FontFace(cut, 'url(fonts/' + file + '.woff2)').load(),
    ]).map(async (f) => document.fonts.add(await f)));
    const columns = 64;
    const batch = columns * 32;
    // The masks of a batch of characters drawn in a grid.
    const masks = (family, bold, height, part) => {
      const cell = 2 * height;
      const canvas = document.createElement('canvas');
      canvas.width = columns * cell;
      canvas.height = Math.ceil(part.length / columns) * cell;
      const cx = canvas.getContext('2d', { willReadFrequently: true });
      cx.fillStyle = '#fff';
      cx.font = `${bold ? 'bold ' : ''}${height}px ${family}`;
      part.forEach((ch, i) => cx.fillText(ch, (i % columns) * cell + height / 2, Math.floor(i / columns) * cell + 1.5 * height));
      const pixels = cx.getImageData(0, 0, canvas.width, canvas.height).data;
      const out = new Uint8Array(pixels.length / 4);
      for (let i = 0; i < out.length; ++i) out[i] = pixels[i * 4 + 3] >= 128 ? 1 : 0;
      return { out, width: canvas.width, cell };
    };
    const differ = [];
    let drawn = 0;
    for (const [, whole, cut] of pairs) {
      for (const bold of [false, true]) {
        for (const height of [12, 16]) {
          for (let at = 0; at < list.length; at += batch) {
            const part = list.slice(at, at + batch);
            const a = masks(whole, bold, height, part);
            const b = masks(cut, bold, height, part);
            drawn += part.length;
            if (a.out.every((v, i) => v === b.out[i])) continue;
            part.forEach((ch, i) => {
              const x0 = (i % columns) * a.cell;
              const y0 = Math.floor(i / columns) * a.cell;
              for (let y = y0; y < y0 + a.cell; ++y) {
                for (let x = x0; x < x0 + a.cell; ++x) {
                  if (a.out[y * a.width + x] !== b.out[y * a.width + x]) {
                    differ.push(`${cut} ${bold ? 'bold ' : ''}${height}px U+${ch.codePointAt(0).toString(16)}`);
                    return;
                  }
                }
              }
            });
          }
        }
      }
    }
    return { characters: list.length, drawn, differ: differ.slice(0, 20), differing: differ.length };
  });
  assert.ok(result.characters > 9000, `${result.characters} characters`);
  assert.deepEqual({ differing: result.differing, first: result.differ }, { differing: 0, first: [] });
  assert.deepEqual(errors, []);
  await page.close();
});
