// The page's two faces cut down to the characters a Shift-JIS game can show: every one- and
// two-byte code of the Windows Japanese code page as the browser decodes it (the page's
// codec uses the same decoder), and the yen sign that the gothic face draws for byte 0x5C.
// Every other character that the face draws with the glyph of one of those is kept too: the
// browser draws a glyph that serves several characters differently without them. The cut
// faces are written as WOFF2 with fonttools' pyftsubset (Debian's fonttools and
// python3-brotli) without the hinting programs, which the browser's rasteriser does not run
// (half the bytes); tests/fonts.test.mjs holds every glyph to the whole face's pixels.
// Usage: node subset_fonts.mjs OUT_DIR FONT.ttf...   (writes OUT_DIR/NAME.woff2)
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

function shiftJisCharacters() {
  const decoder = new TextDecoder('shift_jis');
  const found = new Set([0xa5]);
  const take = (bytes) => {
    const ch = decoder.decode(bytes);
    if (ch.length && !ch.includes('\ufffd')) for (const c of ch) found.add(c.codePointAt(0));
  };
  for (let b = 0x20; b < 0x100; ++b) {
    if ((b >= 0x81 && b <= 0x9f) || b >= 0xe0) continue;
    take(Uint8Array.of(b));
  }
  for (let lead = 0x81; lead <= 0xfc; ++lead) {
    if (lead > 0x9f && lead < 0xe0) continue;
    for (let trail = 0x40; trail <= 0xfc; ++trail) if (trail !== 0x7f) take(Uint8Array.of(lead, trail));
  }
  return [...found].sort((a, b) => a - b);
}

const [out, ...fonts] = process.argv.slice(2);
if (!out || !fonts.length) {
  console.error('usage: node subset_fonts.mjs OUT_DIR FONT.ttf...');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const list = path.join(out, 'shift-jis-characters.txt');
writeFileSync(list, shiftJisCharacters().map((c) => c.toString(16).padStart(4, '0')).join('\n'));
// The characters of the face whose glyph is also the glyph of a listed character, in hex.
const SHARING = `
import sys
from fontTools.ttLib import TTFont
wanted = {int(line, 16) for line in open(sys.argv[2]) if line.strip()}
cmap = TTFont(sys.argv[1], lazy=True).getBestCmap()
glyphs = {cmap[c] for c in wanted if c in cmap}
print('\\n'.join('%04x' % c for c in sorted(cmap) if cmap[c] in glyphs and c not in wanted))
`;
for (const font of fonts) {
  const name = path.basename(font, path.extname(font));
  // Debian's fonttools is a module of the system's Python.
  const sharing = execFileSync('/usr/bin/python3', ['-c', SHARING, font, list], { encoding: 'utf8' }).trim();
  const own = path.join(out, `${name}-characters.txt`);
  writeFileSync(own, `${readFileSync(list, 'utf8')}\n${sharing}\n`);
  execFileSync('pyftsubset', [font, `--unicodes-file=${own}`, '--flavor=woff2', '--no-hinting',
    `--output-file=${path.join(out, `${name}.woff2`)}`, '--notdef-outline', '--name-IDs=*',
    '--name-languages=*', '--name-legacy'], { stdio: 'inherit' });
}
