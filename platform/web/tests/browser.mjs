// Headless Chromium for the page's tests and benchmark: the system's chromium, driven by
// puppeteer-core, with the flags this closed machine needs; console errors are collected.
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

export async function launch({ width = 640, height = 480 } = {}) {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'tamrik-chromium-'));
  const browser = await puppeteer.launch({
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

// Opens url in a new tab of a browser or a browser context; errors logged by the page go
// into errors.
export async function open(browser, url, errors) {
  const page = await browser.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`console: ${m.text()}`);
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
