// Shift-JIS for the engine: the browser's own decoder, and an encoder that is its exact
// inverse (built once from the decoder over every one- and two-byte code).
const decoder = new TextDecoder('shift_jis');
let encoding = null;

function buildEncoding() {
  const map = new Map();
  const one = new Uint8Array(1);
  for (let b = 0; b < 0x100; ++b) {
    if ((b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc)) continue;
    one[0] = b;
    const ch = decoder.decode(one);
    if (ch !== '\ufffd' && !map.has(ch)) map.set(ch, [b]);
  }
  // A character with two codes takes the one Windows writes: JIS X 0208 and row 13 before
  // the IBM extensions (0xFA-0xFC), and those before their NEC-selected copies (0xED-0xEE).
  const leads = [];
  for (let lead = 0x81; lead <= 0xfc; ++lead) {
    if ((lead > 0x9f && lead < 0xe0) || lead === 0xed || lead === 0xee) continue;
    leads.push(lead);
  }
  leads.push(0xed, 0xee);
  const two = new Uint8Array(2);
  for (const lead of leads) {
    for (let trail = 0x40; trail <= 0xfc; ++trail) {
      if (trail === 0x7f) continue;
      two[0] = lead;
      two[1] = trail;
      const ch = decoder.decode(two);
      if (ch.length && ch !== '\ufffd' && !map.has(ch)) map.set(ch, [lead, trail]);
    }
  }
  return map;
}

export const codec = {
  decode(bytes) {
    return decoder.decode(bytes);
  },
  // The Shift-JIS bytes of a text, or null when a character has none.
  encode(text) {
    if (!encoding) encoding = buildEncoding();
    const out = [];
    for (const ch of text) {
      const bytes = encoding.get(ch);
      if (!bytes) return null;
      out.push(...bytes);
    }
    return Uint8Array.from(out);
  },
};
