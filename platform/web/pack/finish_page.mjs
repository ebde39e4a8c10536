// The last step of the page's build, over the finished page folder:
// - the service worker (sw.js) from its template, with the build's version (a hash of every
//   file it keeps) and each file's hash for the request's integrity;
// - beside each file that compresses, a brotli (NAME.br) and a gzip (NAME.gz) copy for the
//   server to send to a browser that takes them; a copy is made again only when its file is
//   newer, and none is kept that would not save a twentieth of the bytes.
// Usage: node finish_page.mjs PAGE_DIR SERVICE_WORKER_TEMPLATE
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const COMPRESSED = new Set(['.br', '.gz']);
// Files that already carry their own compression.
const PACKED = new Set(['.png', '.woff2', '.jpg', '.webp']);
const WORKER = 'sw.js';

function filesUnder(dir, prefix = '') {
  const out = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const rel = prefix + entry.name;
    if (entry.isDirectory()) out.push(...filesUnder(path.join(dir, entry.name), `${rel}/`));
    else out.push(rel);
  }
  return out;
}

function writeIfChanged(file, bytes) {
  if (existsSync(file) && readFileSync(file).equals(bytes)) return;
  writeFileSync(file, bytes);
}

function compress(file) {
  if (PACKED.has(path.extname(file).toLowerCase())) return;
  const info = statSync(file);
  let bytes = null;
  const copies = [
    ['.br', (b) => brotliCompressSync(b, { params: {
      [constants.BROTLI_PARAM_QUALITY]: b.length > 1 << 20 ? 9 : 11,
      [constants.BROTLI_PARAM_SIZE_HINT]: b.length,
      [constants.BROTLI_PARAM_LGWIN]: 24,
    } })],
    ['.gz', (b) => gzipSync(b, { level: 9 })],
  ];
  for (const [suffix, pack] of copies) {
    const copy = file + suffix;
    if (existsSync(copy) && statSync(copy).mtimeMs >= info.mtimeMs) continue;
    bytes ??= readFileSync(file);
    const packed = pack(bytes);
    if (packed.length <= bytes.length * 0.95) writeFileSync(copy, packed);
    else rmSync(copy, { force: true });
  }
}

const [dir, template] = process.argv.slice(2);
if (!dir || !template) {
  console.error('usage: node finish_page.mjs PAGE_DIR SERVICE_WORKER_TEMPLATE');
  process.exit(2);
}
const kept = filesUnder(dir)
  .filter((f) => !COMPRESSED.has(path.extname(f)) && f !== WORKER)
  .sort();
const build = createHash('sha256');
const files = kept.map((f) => {
  const digest = createHash('sha256').update(readFileSync(path.join(dir, f))).digest('base64');
  build.update(`${f}\0${digest}\0`);
  // The page is kept under its folder's address, which is how it is visited.
  return [f === 'index.html' ? './' : f, `sha256-${digest}`];
});
const version = build.digest('hex').slice(0, 16);
const worker = readFileSync(template, 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(files, null, 1));
writeIfChanged(path.join(dir, WORKER), Buffer.from(worker));
for (const f of [...kept, WORKER]) compress(path.join(dir, f));
console.log(`page ${version}: ${files.length} files kept by the service worker`);
