// A small static file server for the page, on 127.0.0.1 only: Node's own http module, so the
// page needs nothing beyond the Node.js that the browser build's compiler already brings.
// Every answer carries a validator (ETag and Last-Modified) and asks the browser to check it
// again before using its copy (no-cache), so a visit after the first moves only
// "304 Not Modified" answers. A file that the build also wrote compressed beside itself
// (NAME.br, NAME.gz) is sent in the first of those encodings that the browser accepts.
// Usage: node serve.mjs ROOT [PORT]   (PORT 0 or none: a free port); prints the address.
import { createReadStream, promises as fs } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
  '.sf2': 'application/octet-stream',
  '.data': 'application/octet-stream',
};

// The precompressed forms the server looks for, best first: Content-Encoding and suffix.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The encodings an Accept-Encoding header allows (a q of 0 refuses one).
export function acceptedEncodings(header = '') {
  const accepted = new Set();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';').map((s) => s.trim());
    const q = params.find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// A validator from the file's size and modification time; each encoding has its own, since
// its bytes differ.
function entityTag(info, encoding) {
  return `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${encoding ? `-${encoding}` : ''}"`;
}

// Whether the browser's copy (If-None-Match, else If-Modified-Since) is still the file.
function unchanged(req, tag, info) {
  const match = req.headers['if-none-match'];
  if (match !== undefined) {
    return match.split(',').some((t) => t.trim().replace(/^W\//, '') === tag || t.trim() === '*');
  }
  const since = Date.parse(req.headers['if-modified-since'] || '');
  return !Number.isNaN(since) && Math.floor(info.mtimeMs / 1000) * 1000 <= since;
}

async function statOrNull(file) {
  try {
    const info = await fs.stat(file);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

// Serves the folders in mounts ({ '/': root, '/ref/': other }) and resolves to the server
// and its address once it listens.
export async function serve(mounts, port = 0) {
  const entries = Object.entries(mounts).sort((a, b) => b[0].length - a[0].length);
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://localhost');
      const pathname = decodeURIComponent(url.pathname);
      const [prefix, root] = entries.find(([p]) => pathname.startsWith(p)) || [];
      if (!root || req.method !== 'GET' && req.method !== 'HEAD') throw new Error('no');
      let file = path.resolve(root, `.${path.posix.normalize(`/${pathname.slice(prefix.length)}`)}`);
      // Nothing outside the served folder.
      if (file !== path.resolve(root) && !file.startsWith(path.resolve(root) + path.sep)) throw new Error('no');
      let info = await fs.stat(file);
      if (info.isDirectory()) {
        file = path.join(file, 'index.html');
        info = await fs.stat(file);
      }
      // The compressed copy when the browser takes it and it is as new as the file itself.
      const accepted = acceptedEncodings(req.headers['accept-encoding']);
      let encoding = null;
      let sent = file;
      let sentInfo = info;
      for (const [name, suffix] of ENCODINGS) {
        if (!accepted.has(name)) continue;
        const packed = await statOrNull(file + suffix);
        if (packed && packed.mtimeMs >= info.mtimeMs) {
          [encoding, sent, sentInfo] = [name, file + suffix, packed];
          break;
        }
      }
      const tag = entityTag(info, encoding);
      const headers = {
        'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'ETag': tag,
        'Last-Modified': new Date(info.mtimeMs).toUTCString(),
        'Vary': 'Accept-Encoding',
      };
      if (unchanged(req, tag, info)) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      if (encoding) headers['Content-Encoding'] = encoding;
      headers['Content-Length'] = sentInfo.size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') res.end();
      else createReadStream(sent).pipe(res);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
    }
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return { server, address: `http://127.0.0.1:${server.address().port}/` };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2];
  if (!root) {
    console.error('usage: node serve.mjs ROOT [PORT]');
    process.exit(2);
  }
  const { address } = await serve({ '/': root }, Number(process.argv[3] || 0));
  console.log(`tamrik: the page is served at ${address}  (Ctrl+C stops)`);
}
