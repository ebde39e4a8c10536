// The page as an installable app that plays offline, and light on the wire: after one visit
// (its service worker has kept the build's files) a reload with the server stopped plays the
// demo's title and a click advances it; Chromium finds nothing that keeps the page from being
// installed; a second visit that bypasses the worker gets only 304 answers from the server.
// Needs TAMRIK_WEB_PAGE (the browser build's page/).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { firefox, launch, open } from './browser.mjs';
import { serve } from '../serve.mjs';

const chromiumOnly = firefox && 'Chromium\'s own protocol (installability, the worker\'s bypass)';

// The page on a server of the test's own, which logs every answer it gives.
async function ownServer() {
  const served = await serve({ '/': process.env.TAMRIK_WEB_PAGE }, 0);
  served.log = [];
  served.server.on('request', (req, res) => {
    res.on('finish', () => served.log.push({ url: req.url, status: res.statusCode, bytes: Number(res.getHeader('content-length') || 0) }));
  });
  return served;
}

// Waits until the page's service worker is active and its cache holds every file it keeps.
async function keptForOffline(page) {
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
    return registration.active.state;
  });
  return page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('tamrik-page-')));
}

const state = async (page) => JSON.parse(await page.evaluate(() => window.tamrik.state()));

test('after one visit, a reload with the server stopped plays the title and a click advances', async () => {
  const { browser, close } = await launch();
  const served = await ownServer();
  try {
    const errors = [];
    const page = await open(browser, `${served.address}?test`, errors);
    assert.equal((await keptForOffline(page)).length, 1, 'one cache, of this build');
    served.server.close();
    served.server.closeAllConnections();
    await page.reload({ waitUntil: 'load' });
    await page.evaluate(() => window.tamrik.ready);
    await page.evaluate(() => window.tamrik.advance(40));
    assert.equal((await state(page)).main_proc, 'ClickWaitProc', 'the title waits for a click');
    assert.equal((await state(page)).cgname, 'TITLE');
    await page.mouse.click(320, 240);
    await page.evaluate(() => window.tamrik.advance(1));
    assert.notEqual((await state(page)).main_proc, 'ClickWaitProc', 'the click went on');
    assert.deepEqual(errors, []);
  } finally {
    served.server.close();
    await close();
  }
});

test('the page is installable, and a second visit gets only 304 answers', { skip: chromiumOnly }, async () => {
  const { browser, close } = await launch();
  const served = await ownServer();
  try {
    const errors = [];
    const page = await open(browser, served.address, errors);
    await keptForOffline(page);
    const cdp = await page.createCDPSession();
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'the manifest parses');
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    // The second visit as the browser's HTTP cache alone would make it, the worker bypassed.
    await page.setBypassServiceWorker(true);
    served.log.length = 0;
    await page.reload({ waitUntil: 'load' });
    await page.evaluate(() => window.tamrik.ready);
    const answers = served.log.filter((r) => !r.url.endsWith('sw.js'));
    assert.ok(answers.length >= 8, `the page's files were asked for: ${answers.length}`);
    assert.deepEqual(answers.filter((r) => r.status !== 304), [], 'nothing sent again');
    assert.deepEqual(errors, []);
  } finally {
    served.server.close();
    await close();
  }
});
