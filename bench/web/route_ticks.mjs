// The cost of a tick in the browser page: the demo's straight-through route played in
// headless Chromium (the page's test mode, the same input as the end-to-end test), each tick
// timed in the page with performance.now() from the call into the engine until the page's
// canvas and panels show its result. The route is played at the page's own pace, one tick
// every 20 ms, so that what the page does between ticks (drawing glyphs ahead, bringing its
// memory in, keeping the storage) runs where it runs for a player; with --back-to-back the
// ticks follow each other with no pause, as the end-to-end tests run them. The route begins
// once the browser and the page are quiet: the browser's own start-up and the first visit's
// work (the service worker keeping the build) are not the page's ticks. Targets: a 99th
// percentile under 5 ms and no tick after the first (which compiles the engine's code as it
// first runs) of 20 ms or more; the exit status is 1 when one is missed (single ticks on a
// machine of two cores also wait for the browser's other threads, the audio thread's
// synthesizer among them).
// With --json, prints one JSON object of the figures instead.
// Needs TAMRIK_BUILD and TAMRIK_WEB_PAGE (scripts/bench-web.sh sets them).
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from '../../platform/web/serve.mjs';
import { launch, open, quiet } from '../../platform/web/tests/browser.mjs';
import { Driver } from '../../platform/web/tests/drive.mjs';
import { OFFSET, route } from '../../platform/web/tests/reference.mjs';

const work = mkdtempSync(path.join(os.tmpdir(), 'tamrik-web-bench-'));
const { server, address } = await serve({ '/': process.env.TAMRIK_WEB_PAGE }, 0);
const { browser, close } = await launch();
const paced = !process.argv.includes('--back-to-back');
try {
  const r = route(work, 'straight');
  const errors = [];
  await quiet(browser);
  const page = await open(browser, `${address}?test`, errors);
  // The first visit's own work is over before the route begins: the service worker keeps
  // the build and the page has drawn glyphs and brought its memory in ahead.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await quiet(browser);
  if (paced) {
    // Each tick waits for its turn, 20 ms after the one before, as the page's frame
    // callback runs them.
    await page.evaluate(() => {
      const advance = window.tamrik.advance;
      let due = performance.now();
      window.tamrik.advance = async (n) => {
        let last = await advance(0);
        for (let i = 0; i < n; ++i) {
          const wait = due - performance.now();
          if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
          due = Math.max(due + 20, performance.now());
          last = await advance(1);
        }
        return last;
      };
    });
  }
  await new Driver(page, OFFSET).play(r.events, r.moments.ticks, { nextStop: () => Infinity, at: async () => {} });
  const measured = await page.evaluate(() => window.tamrik.tickTimes());
  const slowest = measured.map((ms, i) => ({ tick: i + 1, ms })).sort((a, b) => b.ms - a.ms).slice(0, 10);
  const times = measured.slice().sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  const worstAfterFirst = Math.max(...measured.slice(1));
  if (process.argv.includes('--json')) {
    console.log(JSON.stringify({ paced, ticks: times.length, mean, median: at(0.5), p99: at(0.99), worstAfterFirst,
      first: measured[0], slowest, errors }));
  } else {
    console.log(`ticks: ${times.length}${paced ? ', one every 20 ms' : ', back to back'}`);
    console.log(`mean ${mean.toFixed(2)} ms, median ${at(0.5).toFixed(2)} ms, 99th percentile ${at(0.99).toFixed(2)} ms, worst after the first ${worstAfterFirst.toFixed(2)} ms`);
    console.log(`slowest: ${slowest.map((s) => `tick ${s.tick} ${s.ms.toFixed(1)} ms`).join(', ')}`);
    console.log(`ticks of 20 ms or more: ${times.filter((t) => t >= 20).length} (the first tick: ${measured[0].toFixed(1)} ms)`);
    if (errors.length) console.log(`page errors: ${errors.join('; ')}`);
  }
  process.exitCode = at(0.99) >= 5 || worstAfterFirst >= 20 || errors.length ? 1 : 0;
} finally {
  await close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
