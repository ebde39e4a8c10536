// Headless Chromium (or Firefox ESR) for the page's tests and benchmark: the system's
// browser, driven by puppeteer-core, with the flags this closed machine needs; console errors
// are collected.
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

// Which browser the tests drive: Chromium, or Firefox ESR with TAMRIK_BROWSER=firefox.
export const firefox = process.env.TAMRIK_BROWSER === 'firefox';

export async function launch({ width = 640, height = 480 } = {}) {
  const profile = mkdtempSync(path.join(os.tmpdir(), firefox ? 'tamrik-firefox-' : 'tamrik-chromium-'));
  // Firefox through WebDriver BiDi, sound allowed without a gesture as in Chromium below.
  const browser = firefox ? await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    userDataDir: profile,
    args: [`--width=${width}`, `--height=${height}`],
    extraPrefsFirefox: { 'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0 },
    defaultViewport: { width, height },
  }) : await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--autoplay-policy=no-user-gesture-required', `--window-size=${width},${height}`],
    defaultViewport: { width, height },
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// The CPU time (in clock ticks) used so far by a process and every process below it, from
// /proc: a browser's renderers, GPU and utility processes are its children.
function treeCpuTicks(root) {
  const parent = new Map();
  const used = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      // The fields after the command's closing parenthesis: state, ppid, ..., utime, stime.
      const fields = readFileSync(`/proc/${name}/stat`, 'utf8').split(') ').pop().split(' ');
      parent.set(Number(name), Number(fields[1]));
      used.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch { /* the process ended */ }
  }
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = parent.get(p)) if (p === root) return true;
    return false;
  };
  let sum = 0;
  for (const [pid, ticks] of used) if (inTree(pid)) sum += ticks;
  return sum;
}

// Waits until the browser's own start-up work is over (its processes together use under a
// tenth of a core for half a second, or 30 s have passed): a freshly started browser loads
// its own interface for seconds, which a benchmark would otherwise count against the page.
export async function quiet(browser, { share = 0.1, spanMs = 500, limitMs = 30000 } = {}) {
  const pid = browser.process()?.pid;
  if (!pid || process.platform !== 'linux') return;
  const perMs = 100 / 1000;  // USER_HZ clock ticks per millisecond
  const end = Date.now() + limitMs;
  let before = treeCpuTicks(pid);
  while (Date.now() < end) {
    await new Promise((resolve) => setTimeout(resolve, spanMs));
    const now = treeCpuTicks(pid);
    if (now - before < share * spanMs * perMs) return;
    before = now;
  }
}

// The synthesizer's own notice, as it loads, that its build has no file system calls (it
// reads the soundfont from memory); Firefox passes its audio worklet's log on to the page.
const SYNTH_NOTICE = /^fluidsynth: error: function \w+ is a stub/;

// Opens url in a new tab of a browser or a browser context (in a viewport of its own when
// given; beforeLoad(page) runs before the page loads); errors logged by the page go into errors.
export async function open(browser, url, errors, viewport = null, beforeLoad = null) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  if (beforeLoad) await beforeLoad(page);
  page.on('console', (m) => {
    if (m.type() === 'error' && !SYNTH_NOTICE.test(m.text())) errors.push(`console: ${m.text()}`);
  });
  page.on('pageerror', (e) => errors.push(`page: ${e.message}`));
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
  page.on('response', (r) => {
    if (r.status() >= 400) errors.push(`${r.status()}: ${r.url()}`);
  });
  await page.goto(url, { waitUntil: 'load' });
  await page.evaluate(() => window.tamrik.ready);
  return page;
}

// For a file of tests: before them, the page (TAMRIK_WEB_PAGE, and the folders in mounts)
// served on a free port and Chromium started; after them, both stopped. The returned object
// gets address and browser; its ready promise tells when (for other hooks, which may run
// alongside this one).
export function pageAndBrowser({ mounts = {}, width, height } = {}) {
  const session = {};
  let settle;
  session.ready = new Promise((resolve, reject) => { settle = { resolve, reject }; });
  session.ready.catch(() => {});  // the hook's own failure reports it
  before(async () => {
    try {
      Object.assign(session, await serve({ '/': process.env.TAMRIK_WEB_PAGE, ...mounts }, 0));
      const chromium = await launch({ width, height });
      session.browser = chromium.browser;
      session.close = chromium.close;
      settle.resolve();
    } catch (error) {
      settle.reject(error);
      throw error;
    }
  });
  after(async () => {
    if (session.close) await session.close();
    if (session.server) session.server.close();
  });
  return session;
}
