// Glyphs for the engine's canvas text, drawn by the browser in IPAGothic (the fonts are
// served with the page): metrics, advances in whole pixels, and two-level masks (a pixel
// is set where the glyph covers half of it or more).
const faces = ['TamrikGothic', 'TamrikPGothic'];
const canvas = document.createElement('canvas');
const ctx = canvas.getContext('2d', { willReadFrequently: true });
const metricsCache = new Map();
const advanceCache = new Map();

function fontOf(face, bold, height) {
  return `${bold ? 'bold ' : ''}${height}px ${faces[face] || faces[0]}`;
}

export async function loadFonts(base) {
  const files = ['fonts/ipag.ttf', 'fonts/ipagp.ttf'];
  for (let i = 0; i < faces.length; ++i) {
    const font = new FontFace(faces[i], `url(${base}${files[i]})`);
    document.fonts.add(await font.load());
  }
}

export const text = {
  metrics(face, bold, height) {
    const key = `${face}/${bold}/${height}`;
    let m = metricsCache.get(key);
    if (!m) {
      ctx.font = fontOf(face, bold, height);
      const t = ctx.measureText('0');
      m = {
        ascent: Math.round(t.fontBoundingBoxAscent),
        descent: Math.round(t.fontBoundingBoxDescent),
        half: Math.round(t.width),
      };
      metricsCache.set(key, m);
    }
    return m;
  },

  // Each character's advance is taken in whole pixels, as a hinted font lays text out.
  measure(str, face, bold, height, condensed) {
    ctx.font = fontOf(face, bold, height);
    let width = 0;
    for (const ch of str) {
      const key = `${face}/${bold}/${height}/${ch}`;
      let advance = advanceCache.get(key);
      if (advance === undefined) {
        advance = Math.round(ctx.measureText(ch).width);
        advanceCache.set(key, advance);
      }
      width += advance;
    }
    return condensed ? Math.round(width / 2) : width;
  },

  rasterize(str, face, bold, height, condensed, x, baseline, mask, width, maskHeight) {
    if (canvas.width < width || canvas.height < maskHeight) {
      canvas.width = Math.max(canvas.width, width);
      canvas.height = Math.max(canvas.height, maskHeight);
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, width, maskHeight);
    ctx.font = fontOf(face, bold, height);
    ctx.fillStyle = '#fff';
    ctx.textBaseline = 'alphabetic';
    if (condensed) {
      ctx.setTransform(0.5, 0, 0, 1, x, 0);
      ctx.fillText(str, 0, baseline);
      ctx.setTransform(1, 0, 0, 1, 0, 0);
    } else {
      // Character by character at whole-pixel advances, the cells the engine counted.
      let pen = x;
      for (const ch of str) {
        ctx.fillText(ch, pen, baseline);
        pen += text.measure(ch, face, bold, height, false);
        ctx.font = fontOf(face, bold, height);
      }
    }
    const pixels = ctx.getImageData(0, 0, width, maskHeight).data;
    for (let i = 0, n = width * maskHeight; i < n; ++i) {
      if (pixels[i * 4] >= 128) mask[i] = 1;
    }
  },
};
