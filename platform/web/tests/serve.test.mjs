// The page's static server without a browser: validators and 304 answers, the precompressed
// copies the build writes (brotli before gzip, only when the browser takes them, never an
// older copy than the file), and nothing outside the served folder.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { acceptedEncodings, serve } from '../serve.mjs';

const root = mkdtempSync(path.join(os.tmpdir(), 'tamrik-serve-'));
const body = Buffer.from('tamrik '.repeat(500));
let session;

before(async () => {
  writeFileSync(path.join(root, 'index.html'), '<!doctype html>');
  writeFileSync(path.join(root, 'page.js'), body);
  writeFileSync(path.join(root, 'page.js.br'), brotliCompressSync(body));
  writeFileSync(path.join(root, 'page.js.gz'), gzipSync(body));
  writeFileSync(path.join(root, 'stale.css'), body);
  writeFileSync(path.join(root, 'stale.css.gz'), gzipSync(Buffer.from('old')));
  // The compressed copy is older than the file: the file changed after the build packed it.
  utimesSync(path.join(root, 'stale.css.gz'), new Date(2000, 0, 1), new Date(2000, 0, 1));
  session = await serve({ '/': root }, 0);
});

after(() => {
  session.server.close();
  rmSync(root, { recursive: true, force: true });
});

function get(pathname, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = request(new URL(pathname, session.address), { method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('Accept-Encoding is read with its weights', () => {
  assert.deepEqual([...acceptedEncodings('gzip, deflate, br')], ['gzip', 'deflate', 'br']);
  assert.deepEqual([...acceptedEncodings('br;q=0, gzip;q=0.5')], ['gzip']);
  assert.deepEqual([...acceptedEncodings('')], []);
  assert.deepEqual([...acceptedEncodings(undefined)], []);
});

test('each encoding the browser takes gets its copy, its own validator and Vary', async () => {
  const cases = [
    { accept: 'gzip, deflate, br', encoding: 'br', decode: brotliDecompressSync },
    { accept: 'gzip', encoding: 'gzip', decode: gunzipSync },
    { accept: 'br;q=0, gzip;q=1', encoding: 'gzip', decode: gunzipSync },
    { accept: '', encoding: undefined, decode: (b) => b },
  ];
  const tags = new Set();
  for (const c of cases) {
    const r = await get('/page.js', { 'accept-encoding': c.accept });
    assert.equal(r.status, 200, c.accept);
    assert.equal(r.headers['content-encoding'], c.encoding, c.accept);
    assert.equal(r.headers.vary, 'Accept-Encoding');
    assert.equal(r.headers['content-type'], 'text/javascript; charset=utf-8');
    assert.equal(Number(r.headers['content-length']), r.body.length);
    assert.ok(c.decode(r.body).equals(body), `${c.accept}: the file's bytes`);
    assert.match(r.headers.etag, /^"[0-9a-f]+-[0-9a-f]+(-\w+)?"$/);
    assert.ok(r.headers['last-modified']);
    tags.add(r.headers.etag);
  }
  assert.equal(tags.size, 3, 'br, gzip and the plain file have validators of their own');
  const stale = await get('/stale.css', { 'accept-encoding': 'gzip' });
  assert.equal(stale.headers['content-encoding'], undefined, 'a copy older than its file is not sent');
  assert.ok(stale.body.equals(body));
});

test('a validator still current gets 304 with no body; a changed file gets it whole', async () => {
  const first = await get('/page.js', { 'accept-encoding': 'br' });
  const again = await get('/page.js', { 'accept-encoding': 'br', 'if-none-match': first.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  assert.equal(again.headers.etag, first.headers.etag);
  const other = await get('/page.js', { 'accept-encoding': 'gzip', 'if-none-match': first.headers.etag });
  assert.equal(other.status, 200, 'the brotli copy\'s validator does not stand for the gzip copy');
  const since = await get('/index.html', { 'if-modified-since': first.headers['last-modified'] });
  assert.equal(since.status, 304, 'If-Modified-Since alone');
  const index = await get('/', { 'if-none-match': (await get('/')).headers.etag });
  assert.equal(index.status, 304, 'the folder\'s index.html');
  // The file changes: its old validator no longer matches.
  const oldTag = (await get('/index.html')).headers.etag;
  const later = new Date(Date.now() + 5000);
  utimesSync(path.join(root, 'index.html'), later, later);
  assert.equal((await get('/index.html', { 'if-none-match': oldTag })).status, 200);
  const head = await get('/page.js', {}, 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
});

test('nothing outside the served folder, and no method but GET and HEAD', async () => {
  for (const p of ['/../serve.test.mjs', '/%2e%2e/etc/passwd', '/missing.js']) {
    assert.equal((await get(p)).status, 404, p);
  }
  assert.equal((await get('/page.js', {}, 'POST')).status, 404);
});
