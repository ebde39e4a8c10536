// A small static file server for the page, on 127.0.0.1 only: Node's own http module, so the
// page needs nothing beyond the Node.js that the browser build's compiler already brings.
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
  '.png': 'image/png',
  '.ttf': 'font/ttf',
  '.sf2': 'application/octet-stream',
  '.data': 'application/octet-stream',
};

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
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
        'Content-Length': info.size,
        'Cache-Control': 'no-cache',
      });
      if (req.method === 'HEAD') res.end();
      else createReadStream(file).pipe(res);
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
