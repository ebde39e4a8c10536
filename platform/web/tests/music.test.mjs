// The page's music in a real headless Chromium: WAVE and MIDI pieces really sound, stop and
// volume 0 silence them, a piece asked to play before sound is allowed waits with its time
// held, and nothing is logged as an error.
//
// Usage: node platform/web/tests/music.test.mjs [sound folder]
// The sound folder defaults to build/demo/data/SOUND (the demo title of a native build).
// CHROMIUM (default /usr/bin/chromium) and SOUNDFONT (default the Debian GM soundfont) may
// point elsewhere.
import assert from 'node:assert/strict';
import {readFile, mkdtemp, rm} from 'node:fs/promises';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const repoDir = path.resolve(webDir, '../..');
const soundDir = path.resolve(process.argv[2] ?? path.join(repoDir, 'build/demo/data/SOUND'));
const soundfont = process.env.SOUNDFONT ?? '/usr/share/sounds/sf2/TimGM6mb.sf2';
const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
const synthDir = path.join(webDir, 'node_modules/js-synthesizer');

// URL path -> file, laid out as the page serves them.
const files = {
  '/js/music.js': path.join(webDir, 'js/music.js'),
  '/js/synth/js-synthesizer.min.js': path.join(synthDir, 'dist/js-synthesizer.min.js'),
  '/js/synth/js-synthesizer.worklet.min.js': path.join(synthDir, 'dist/js-synthesizer.worklet.min.js'),
  '/js/synth/libfluidsynth-2.4.6.js': path.join(synthDir, 'externals/libfluidsynth-2.4.6.js'),
  '/sf2/TimGM6mb.sf2': soundfont,
};

// The test page: the music object and a meter on its output.
const page = `<!doctype html><meta charset="utf-8"><title>music</title><link rel="icon" href="data:,">
<script src="/js/music.js"></script>
<script>
  window.music = new TamrikMusic({soundfontUrl: '/sf2/TimGM6mb.sf2'});
  const analyser = music.context.createAnalyser();
  analyser.fftSize = 2048;
  music.output.connect(analyser);
  const samples = new Float32Array(analyser.fftSize);
  // The loudest sample that comes out during ms milliseconds.
  window.peak = (ms) => new Promise((resolve) => {
    let peak = 0;
    const timer = setInterval(() => {
      analyser.getFloatTimeDomainData(samples);
      for (const s of samples) peak = Math.max(peak, Math.abs(s));
    }, 10);
    setTimeout(() => { clearInterval(timer); resolve(peak); }, ms);
  });
  window.openSound = async (kind, name) => {
    const bytes = new Uint8Array(await (await fetch('/sound/' + name)).arrayBuffer());
    return music.open(kind, bytes);
  };
  window.until = (condition, ms) => new Promise((resolve, reject) => {
    const end = performance.now() + ms;
    const poll = () => condition() ? resolve() :
        performance.now() > end ? reject(new Error('timed out: ' + condition)) : setTimeout(poll, 20);
    poll();
  });
  window.sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
</script>`;

const kSilent = 1e-4;
const kSounding = 1e-2;

function serve() {
  const server = http.createServer(async (request, response) => {
    const url = new URL(request.url, 'http://localhost').pathname;
    const types = {'.js': 'text/javascript', '.html': 'text/html'};
    try {
      if (url === '/') {
        response.writeHead(200, {'content-type': 'text/html'}).end(page);
        return;
      }
      const file = url.startsWith('/sound/') ? path.join(soundDir, path.basename(url)) : files[url];
      if (!file) throw new Error('not served');
      const body = await readFile(file);
      response.writeHead(200, {'content-type': types[path.extname(file)] ?? 'application/octet-stream'});
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const server = await serve();
const profile = await mkdtemp(path.join(os.tmpdir(), 'tamrik-chromium-'));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`],
});
const errors = [];
let failures = 0;

async function check(name, body) {
  try {
    await body();
    console.log(`ok   ${name}`);
  } catch (error) {
    ++failures;
    console.log(`FAIL ${name}\n     ${error.message.replaceAll('\n', '\n     ')}`);
  }
}

try {
  const tab = await browser.newPage();
  tab.on('console', (m) => {
    if (m.type() === 'error') errors.push(`${m.text()} ${m.location().url ?? ''}`);
  });
  tab.on('pageerror', (e) => errors.push(e.message));
  tab.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
  await tab.goto(`http://127.0.0.1:${server.address().port}/`);

  for (const [kind, file] of [['wave', 'BGM01.WAV'], ['midi', 'BGM01.MID']]) {
    await check(`${kind}: sounds, and is silent at volume 0 and after stop`, async () => {
      const result = await tab.evaluate(async (kind, file) => {
        const r = {opened: await openSound(kind, file)};
        music.setVolume(100);
        music.play();
        await until(() => music.state === 'sounding', 30000);
        r.playing = await peak(1500);
        r.elapsed = music.elapsedMs();
        music.setVolume(0);
        await sleep(100);
        r.volume0 = await peak(500);
        music.setVolume(100);
        r.again = await peak(500);
        music.stop();
        r.stateAfterStop = music.state;
        r.elapsedAfterStop = music.elapsedMs();
        await sleep(100);
        r.stopped = await peak(500);
        return r;
      }, kind, file);
      assert.equal(result.opened, true);
      assert.ok(result.playing > kSounding, `no sound while playing: peak ${result.playing}`);
      assert.ok(result.elapsed >= 1000 && result.elapsed < 10000, `elapsed ${result.elapsed} ms`);
      assert.ok(result.volume0 < kSilent, `sound at volume 0: peak ${result.volume0}`);
      assert.ok(result.again > kSounding, `no sound after volume 100 again: peak ${result.again}`);
      assert.equal(result.stateAfterStop, 'idle');
      assert.equal(result.elapsedAfterStop, 0);
      assert.ok(result.stopped < kSilent, `sound after stop: peak ${result.stopped}`);
    });
  }

  await check('play again starts from the beginning; close silences', async () => {
    const result = await tab.evaluate(async () => {
      await openSound('midi', 'BGM02.MID');
      music.play();
      await until(() => music.state === 'sounding', 30000);
      await sleep(700);
      const before = music.elapsedMs();
      music.play();
      await until(() => music.state === 'sounding', 5000);
      const after = music.elapsedMs();
      await sleep(300);
      const sounding = await peak(700);
      music.close();
      await sleep(100);
      return {before, after, sounding, closed: await peak(400), state: music.state};
    });
    assert.ok(result.before >= 600, `elapsed before ${result.before}`);
    assert.ok(result.after < 100, `elapsed after playing again ${result.after}`);
    assert.ok(result.sounding > kSounding, `no sound after playing again: ${result.sounding}`);
    assert.ok(result.closed < kSilent, `sound after close: ${result.closed}`);
    assert.equal(result.state, 'idle');
  });

  await check('before the first gesture a piece waits, its time held, and starts on unlock', async () => {
    const result = await tab.evaluate(async () => {
      await music.context.suspend();
      await openSound('wave', 'BGM02.WAV');
      music.play();
      await sleep(500);
      const waiting = {state: music.state, elapsed: music.elapsedMs()};
      await music.unlock();
      const state = music.state;
      return {waiting, state, sounding: await peak(800), elapsed: music.elapsedMs()};
    });
    assert.deepEqual(result.waiting, {state: 'waiting', elapsed: 0});
    assert.equal(result.state, 'sounding');
    assert.ok(result.sounding > kSounding, `no sound after unlock: ${result.sounding}`);
    assert.ok(result.elapsed >= 700 && result.elapsed < 2000, `elapsed ${result.elapsed} after unlock`);
  });

  await check('refuses what it cannot play', async () => {
    const result = await tab.evaluate(() => {
      const bytes = new Uint8Array([1, 2, 3]);
      const refused = [music.open('mp3', bytes), music.open('wave', [1, 2, 3])];
      music.play();
      return {refused, state: music.state};
    });
    assert.deepEqual(result, {refused: [false, false], state: 'idle'});
  });

  await check('nothing is logged as an error', async () => {
    assert.deepEqual(errors, []);
  });
} finally {
  await browser.close();
  server.close();
  await rm(profile, {recursive: true, force: true});
}

console.log(failures ? `${failures} failed` : 'all passed');
process.exit(failures ? 1 : 0);
