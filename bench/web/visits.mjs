// What a visit to the page costs, in headless Chromium on a fresh profile: the bytes the
// server sends (headers included, counted on its sockets) and the time from navigation until
// the title's picture is on the page, for a cold visit (nothing kept), then the bytes the
// service worker adds as it keeps the build for offline play, a warm visit (the same profile
// again), and whether a reload with the server stopped plays. Prints one JSON object.
// Needs TAMRIK_WEB_PAGE (scripts/bench-web.sh sets it).
import { serve } from '../../platform/web/serve.mjs';
import { launch, quiet } from '../../platform/web/tests/browser.mjs';

const served = await serve({ '/': process.env.TAMRIK_WEB_PAGE }, 0);
const sockets = new Set();
served.server.on('connection', (s) => sockets.add(s));
let counted = 0;
const sent = () => [...sockets].reduce((sum, s) => sum + s.bytesWritten, 0) - counted;
const resetCount = () => { counted += sent(); };

// Navigates and waits until the engine shows the title picture; milliseconds since the
// navigation began.
async function visit(page) {
  await page.goto(served.address, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(async () => {
    if (!window.tamrik || !window.tamrik.ready) return false;
    await window.tamrik.ready;
    return JSON.parse(await window.tamrik.state()).cgname === 'TITLE';
  }, { polling: 'raf', timeout: 60000 });
  return page.evaluate(() => performance.now());
}

const { browser, close } = await launch();
const out = {};
try {
  // The browser's own start-up is over first, as for a player who opens the page.
  await quiet(browser);
  const page = await browser.newPage();
  out.coldMs = await visit(page);
  out.coldBytes = sent();
  // The worker keeps the whole build (the soundfont too) once the page runs.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
  });
  out.coldWithKeptBytes = sent();
  resetCount();
  await page.close();
  const again = await browser.newPage();
  out.warmMs = await visit(again);
  out.warmBytes = sent();
  served.server.close();
  served.server.closeAllConnections();
  await again.reload({ waitUntil: 'domcontentloaded' });
  out.offline = await again.waitForFunction(async () => {
    if (!window.tamrik || !window.tamrik.ready) return false;
    await window.tamrik.ready;
    return JSON.parse(await window.tamrik.state()).cgname === 'TITLE';
  }, { polling: 'raf', timeout: 30000 }).then(() => true, () => false);
} finally {
  await close();
  served.server.close();
}
console.log(JSON.stringify(out));
