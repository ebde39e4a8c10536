// The page's music in a real headless Chromium: WAVE and MIDI pieces really sound, stop and
// volume 0 silence them, a piece asked to play before sound is allowed waits with its time
// held, and nothing is logged as an error.
//
// The engine's media player is compiled with em++ into a small program of its own
// (music_player_harness.cpp) and driven through the same page object.
//
// Usage: node platform/web/tests/music.test.mjs [sound folder]
// The sound folder defaults to build/demo/data/SOUND (the demo title of a native build).
// CHROMIUM (default /usr/bin/chromium), SOUNDFONT (default the Debian GM soundfont) and EMXX
// (default em++) may point elsewhere.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtemp, rm, writeFile} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {serve} from '../serve.mjs';
import {launch} from './browser.mjs';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const repoDir = path.resolve(webDir, '../..');
const soundDir = path.resolve(process.argv[2] ?? path.join(repoDir, 'build/demo/data/SOUND'));
const soundfont = process.env.SOUNDFONT ?? '/usr/share/sounds/sf2/TimGM6mb.sf2';
const synthDir = path.join(webDir, 'node_modules/js-synthesizer');
const profile = await mkdtemp(path.join(os.tmpdir(), 'tamrik-music-test-'));

// The engine's media player over the page's music object, as a program of its own.
function buildHarness() {
  const output = path.join(profile, 'player.js');
  const sources = ['platform/web/tests/music_player_harness.cpp', 'platform/web/web_media_player.cpp',
    'platform/web/browser_music_output.cpp', 'engine/music/media_length.cpp',
    'engine/music/music_piece.cpp', 'engine/music/piece_player.cpp', 'engine/platform/files.cpp',
    'engine/platform/strings.cpp'];
  execFileSync(process.env.EMXX ?? 'em++', ['-std=c++20', '-fexceptions', '-O1', `-I${repoDir}`,
    ...sources.map((s) => path.join(repoDir, s)), '-sFORCE_FILESYSTEM', '-sEXPORTED_RUNTIME_METHODS=FS,ccall',
    '-sALLOW_MEMORY_GROWTH', '-o', output],
  {stdio: 'inherit', env: {...process.env, NODE_PATH: process.env.NODE_PATH ?? '/usr/share/nodejs'}});
  return output;
}

// URL path -> file or folder, laid out as the page serves them; the test page and the
// harness are in the profile folder.
buildHarness();
const mounts = {
  '/': profile,
  '/harness/': profile,
  '/sound/': soundDir,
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
  window.music = globalThis.tamrikMusic = new TamrikMusic({soundfontUrl: '/sf2/TimGM6mb.sf2'});
  window.harnessReady = new Promise((resolve) => { window.Module = {onRuntimeInitialized: resolve}; });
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
</script>
<script src="/harness/player.js"></script>`;

const kSilent = 1e-4;
const kSounding = 1e-2;

await writeFile(path.join(profile, 'index.html'), page);
const {server, address} = await serve(mounts);
const {browser, close} = await launch();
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
  await tab.goto(address);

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
    // The piece's clock starts again from its beginning.
    assert.ok(result.after < result.before, `elapsed ${result.before}, then ${result.after} after playing again`);
    assert.ok(result.sounding > kSounding, `no sound after playing again: ${result.sounding}`);
    assert.ok(result.closed < kSilent, `sound after close: ${result.closed}`);
    assert.equal(result.state, 'idle');
  });

  await check('a piece opened before the audio output exists waits for it, its time held, then sounds', async () => {
    const result = await tab.evaluate(async () => {
      const late = new TamrikMusic({soundfontUrl: '/sf2/TimGM6mb.sf2'});
      const bytes = new Uint8Array(await (await fetch('/sound/BGM01.WAV')).arrayBuffer());
      const r = {opened: late.open('wave', bytes)};
      late.play();
      await sleep(300);
      r.waiting = {state: late.state, elapsed: late.elapsedMs()};
      late.startOutput();
      const meter = late.context.createAnalyser();
      late.output.connect(meter);
      await until(() => late.state === 'sounding', 10000);
      const samples = new Float32Array(meter.fftSize);
      r.peak = 0;
      for (let i = 0; i < 50; ++i) {
        await sleep(10);
        meter.getFloatTimeDomainData(samples);
        for (const v of samples) r.peak = Math.max(r.peak, Math.abs(v));
      }
      late.close();
      await late.context.close();
      return r;
    });
    assert.equal(result.opened, true);
    assert.deepEqual(result.waiting, {state: 'waiting', elapsed: 0});
    assert.ok(result.peak > kSounding, `no sound once the output is there: peak ${result.peak}`);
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
    assert.ok(result.elapsed > 0, `elapsed ${result.elapsed} after unlock`);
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

  // The engine's player over the page: the files of the program's own file system.
  await tab.evaluate(async () => {
    await harnessReady;
    FS.mkdir('/SOUND');
    for (const name of ['BGM01.WAV', 'QV00.MID']) {
      FS.writeFile('/SOUND/' + name, new Uint8Array(await (await fetch('/sound/' + name)).arrayBuffer()));
    }
    FS.writeFile('/SOUND/TEXT.WAV', new TextEncoder().encode('not a wave file'));
    window.openPiece = (path) => Module.ccall('player_open', 'number', ['string'], [path]);
  });

  await check('the engine\'s player hands its pieces to the page, which sounds them', async () => {
    const result = await tab.evaluate(async () => {
      const r = {refused: openPiece('/SOUND/TEXT.WAV')};
      r.refusedError = Module._player_error();
      // Found case-insensitively, as on the desktop.
      r.opened = openPiece('/sound/bgm01.wav');
      r.stoppedBeforePlay = Module._player_stopped();
      Module._player_play();
      await until(() => music.state === 'sounding', 10000);
      r.playing = await peak(800);
      r.stoppedWhilePlaying = Module._player_stopped();
      Module._player_set_volume(0);
      await sleep(100);
      r.volume0 = await peak(400);
      Module._player_set_volume(100);
      Module._player_stop();
      r.stoppedAfterStop = Module._player_stopped();
      await sleep(100);
      r.stopped = await peak(400);
      return r;
    });
    assert.equal(result.refused, 0);
    assert.equal(result.refusedError, 1);
    assert.equal(result.opened, 1);
    assert.equal(result.stoppedBeforePlay, 1);
    assert.ok(result.playing > kSounding, `no sound: peak ${result.playing}`);
    assert.equal(result.stoppedWhilePlaying, 0);
    assert.ok(result.volume0 < kSilent, `sound at volume 0: peak ${result.volume0}`);
    assert.equal(result.stoppedAfterStop, 1);
    assert.ok(result.stopped < kSilent, `sound after stop: peak ${result.stopped}`);
  });

  await check('a piece ends after its own length on the audio clock, not while it waits', async () => {
    const result = await tab.evaluate(async () => {
      await music.context.suspend();
      openPiece('/SOUND/QV00.MID');  // 500 ms of silence
      Module._player_play();
      await sleep(800);
      const waiting = Module._player_stopped();
      const unlocked = performance.now();
      await music.unlock();
      const ended = await until(() => Module._player_stopped(), 10000).then(() => true, () => false);
      return {waiting, ended, after: performance.now() - unlocked};
    });
    assert.equal(result.waiting, 0, 'ended while it could not sound');
    // It ends once it has sounded (how long that takes in wall time is the machine's affair).
    assert.ok(result.ended, `still playing ${result.after} ms after unlock`);
  });

  await check('nothing is logged as an error', async () => {
    assert.deepEqual(errors, []);
  });
} finally {
  await close();
  server.close();
  await rm(profile, {recursive: true, force: true});
}

console.log(failures ? `${failures} failed` : 'all passed');
process.exit(failures ? 1 : 0);
