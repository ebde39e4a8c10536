// Glyphs for the engine's canvas text, drawn by the browser in IPAGothic (the fonts are
// served with the page): metrics, advances in whole pixels, and two-level masks (a pixel
// is set where the glyph covers half of it or more).
import { whenIdle } from './idle.js';

const faces = ['TamrikGothic', 'TamrikPGothic'];
const canvas = document.createElement('canvas');
const ctx = canvas.getContext('2d', { willReadFrequently: true });
const metricsCache = new Map();
const advanceCache = new Map();
let currentFont = '';

function fontOf(face, bold, height) {
  return `${bold ? 'bold ' : ''}${height}px ${faces[face] || faces[0]}`;
}

// Setting the canvas's font parses it every time: only when it changes.
function useFont(font) {
  if (font !== currentFont) {
    ctx.font = font;
    currentFont = font;
  }
}

// A character's advance in whole pixels, as a hinted font lays text out.
function advanceOf(font, ch) {
  const key = font + ch;
  let advance = advanceCache.get(key);
  if (advance === undefined) {
    useFont(font);
    advance = Math.round(ctx.measureText(ch).width);
    advanceCache.set(key, advance);
  }
  return advance;
}

// Both faces at once; the page's build cuts them to the characters Shift-JIS can hold.
export async function loadFonts(base) {
  const files = ['fonts/ipag.woff2', 'fonts/ipagp.woff2'];
  const loaded = await Promise.all(faces.map((face, i) => new FontFace(face, `url(${base}${files[i]})`).load()));
  for (const font of loaded) document.fonts.add(font);
}

// The browser sets a face up at a size the first time it measures or draws with it (tens of
// milliseconds), and the mask code below runs slowly until it is compiled: both done at
// start-up, for the faces and heights the engine draws most (the status column's 12, the
// messages' 16, plain and bold), rather than in a tick.
export function warmUpFonts() {
  const sample = 'あ亜Aｱ';
  const mask = new Uint8Array(64 * 32);
  for (const face of [0, 1]) {
    for (const bold of [false, true]) {
      for (const height of [12, 16]) {
        text.metrics(face, bold, height);
        text.measure(sample, face, bold, height, false);
        text.rasterize(sample, face, bold, height, false, 0, height, mask, 64, 32);
      }
    }
  }
}

// What the games draw most, ahead of their first use: the one-byte characters, the kana and
// the full-width punctuation, in both faces at the heights of the status column, the
// messages and the titles, plain and bold. Drawing a glyph the first time costs the browser
// milliseconds, tens for a run of new ones; done here in the page's idle time, a slice at a
// time, a tick finds most of them cached. The masks are the ones a tick would make.
const AHEAD_CHARACTERS = (() => {
  let chars = '';
  for (let c = 0x20; c < 0x7f; ++c) chars += String.fromCharCode(c);
  for (let c = 0x3041; c <= 0x3093; ++c) chars += String.fromCharCode(c);
  for (let c = 0x30a1; c <= 0x30f6; ++c) chars += String.fromCharCode(c);
  return `${chars}、。，．・：；？！ー…「」『』（）【】〜　０１２３４５６７８９`;
})();
const AHEAD_RUN = 24;  // characters drawn in one step (one strip read back)
const aheadJobs = [];
let aheadScheduled = false;
let aheadStarted = false;

function drawAhead(deadline) {
  while (aheadJobs.length && deadline.timeRemaining() > 4) {
    const [run, face, bold, height] = aheadJobs.shift();
    const font = fontOf(face, bold, height);
    for (const ch of run) advanceOf(font, ch);
    prepareGlyphs(font, run, height, false);
  }
  aheadScheduled = aheadJobs.length > 0;
  if (aheadScheduled) whenIdle(drawAhead);
}

// Queues the common characters of a face, weight and height for drawing in idle time; once
// the game runs, a font it asks for goes first, since it draws in it now.
function drawAheadLater(face, bold, height) {
  const jobs = [];
  for (let at = 0; at < AHEAD_CHARACTERS.length; at += AHEAD_RUN) {
    jobs.push([AHEAD_CHARACTERS.slice(at, at + AHEAD_RUN), face, bold, height]);
  }
  if (aheadStarted) aheadJobs.unshift(...jobs);
  else aheadJobs.push(...jobs);
  if (!aheadScheduled && aheadStarted) {
    aheadScheduled = true;
    whenIdle(drawAhead);
  }
}

// Starts drawing ahead (once the game shows its first picture): the faces at the heights
// games use most, and from then on every face, weight and height a game first asks for.
export function warmUpAhead() {
  for (const height of [16, 24, 20, 12]) {
    for (const bold of [true, false]) {
      for (const face of [0, 1]) text.metrics(face, bold, height);
    }
  }
  aheadStarted = true;
  aheadScheduled = aheadJobs.length > 0;
  if (aheadScheduled) whenIdle(drawAhead);
}

const glyphCache = new Map();
const glyphKey = (font, ch, condensed) => `${condensed ? 'c' : 'n'}${font}${ch}`;

// Draws the characters of a run that have no mask yet for this font, side by side in one
// strip read back at once, and keeps each one's mask: the pixels it covers by half or more,
// cropped, with its corner relative to the pen position on the baseline. Condensed
// characters are drawn at half width.
function prepareGlyphs(font, str, height, condensed) {
  const missing = [];
  for (const ch of str) {
    if (!glyphCache.has(glyphKey(font, ch, condensed)) && !missing.includes(ch)) missing.push(ch);
  }
  if (!missing.length) return;
  const size = 3 * Math.max(1, height);
  const stripWidth = size * missing.length;
  if (canvas.width < stripWidth || canvas.height < size) {
    canvas.width = Math.max(canvas.width, stripWidth);
    canvas.height = Math.max(canvas.height, size);
    currentFont = '';  // resizing resets the canvas's state
  }
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.fillStyle = '#000';
  ctx.fillRect(0, 0, stripWidth, size);
  useFont(font);
  ctx.fillStyle = '#fff';
  ctx.textBaseline = 'alphabetic';
  const originX = height;
  const originY = 2 * height;
  missing.forEach((ch, i) => {
    ctx.setTransform(condensed ? 0.5 : 1, 0, 0, 1, i * size + originX, 0);
    ctx.fillText(ch, 0, originY);
  });
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  const pixels = ctx.getImageData(0, 0, stripWidth, size).data;
  const covered = (x, y) => pixels[(y * stripWidth + x) * 4] >= 128;
  missing.forEach((ch, i) => {
    const slot = i * size;
    let x0 = size, y0 = size, x1 = 0, y1 = 0;
    for (let y = 0; y < size; ++y) {
      for (let x = 0; x < size; ++x) {
        if (!covered(slot + x, y)) continue;
        x0 = Math.min(x0, x);
        y0 = Math.min(y0, y);
        x1 = Math.max(x1, x + 1);
        y1 = Math.max(y1, y + 1);
      }
    }
    let g = { left: 0, top: 0, width: 0, height: 0, mask: new Uint8Array(0) };
    if (x0 < x1) {
      g = { left: x0 - originX, top: y0 - originY, width: x1 - x0, height: y1 - y0 };
      g.mask = new Uint8Array(g.width * g.height);
      for (let y = 0; y < g.height; ++y) {
        for (let x = 0; x < g.width; ++x) g.mask[y * g.width + x] = covered(slot + x0 + x, y0 + y) ? 1 : 0;
      }
    }
    if (glyphCache.size > 20000) glyphCache.clear();
    glyphCache.set(glyphKey(font, ch, condensed), g);
  });
}

export const text = {
  metrics(face, bold, height) {
    const key = `${face}/${bold}/${height}`;
    let m = metricsCache.get(key);
    if (!m) {
      useFont(fontOf(face, bold, height));
      const t = ctx.measureText('0');
      m = {
        ascent: Math.round(t.fontBoundingBoxAscent),
        descent: Math.round(t.fontBoundingBoxDescent),
        half: Math.round(t.width),
      };
      metricsCache.set(key, m);
      drawAheadLater(face, bold, height);
    }
    return m;
  },

  measure(str, face, bold, height, condensed) {
    const font = fontOf(face, bold, height);
    let width = 0;
    for (const ch of str) width += advanceOf(font, ch);
    return condensed ? Math.round(width / 2) : width;
  },

  // Each character is drawn once for a font (into a cache of two-level masks) and set at its
  // whole-pixel pen position; the same pixels as drawing the run character by character.
  rasterize(str, face, bold, height, condensed, x, baseline, mask, width, maskHeight) {
    const font = fontOf(face, bold, height);
    prepareGlyphs(font, str, height, condensed);
    let pen = x;
    for (const ch of str) {
      const g = glyphCache.get(glyphKey(font, ch, condensed));
      const left = pen + g.left;
      const top = baseline + g.top;
      for (let gy = 0; gy < g.height; ++gy) {
        const y = top + gy;
        if (y < 0 || y >= maskHeight) continue;
        for (let gx = 0; gx < g.width; ++gx) {
          const mx = left + gx;
          if (mx >= 0 && mx < width && g.mask[gy * g.width + gx]) mask[y * width + mx] = 1;
        }
      }
      pen += condensed ? 0 : advanceOf(font, ch);
    }
  },
};
