// The cost of a tick in the browser page: the demo's straight-through route played in
// headless Chromium (the page's test mode, the same input as the end-to-end test), each tick
// timed in the page with performance.now() from the call into the engine until the page's
// canvas and panels show its result. Targets: a 99th percentile under 5 ms and no tick after
// the first (which compiles the engine's code as it first runs) of 20 ms or more; the exit
// status is 1 when one is missed (single ticks on a machine of two cores also wait for the
// browser's other threads, the audio thread's synthesizer among them).
// With --json, prints one JSON object of the figures instead.
// Needs TAMRIK_BUILD and TAMRIK_WEB_PAGE (scripts/bench-web.sh sets them).
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from '../../platform/web/serve.mjs';
import { launch, open } from '../../platform/web/tests/browser.mjs';
import { Driver } from '../../platform/web/tests/drive.mjs';
import { OFFSET, route } from '../../platform/web/tests/reference.mjs';

const work = mkdtempSync(path.join(os.tmpdir(), 'tamrik-web-bench-'));
const { server, address } = await serve({ '/': process.env.TAMRIK_WEB_PAGE }, 0);
const { browser, close } = await launch();
try {
  const r = route(work, 'straight');
  const errors = [];
  const page = await open(browser, `${address}?test`, errors);
  await new Driver(page, OFFSET).play(r.events, r.moments.ticks, { nextStop: () => Infinity, at: async () => {} });
  const measured = await page.evaluate(() => window.tamrik.tickTimes());
  const slowest = measured.map((ms, i) => ({ tick: i + 1, ms })).sort((a, b) => b.ms - a.ms).slice(0, 5);
  const times = measured.slice().sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  const worstAfterFirst = Math.max(...measured.slice(1));
  if (process.argv.includes('--json')) {
    console.log(JSON.stringify({ ticks: times.length, mean, median: at(0.5), p99: at(0.99), worstAfterFirst,
      first: measured[0], slowest, errors }));
  } else {
    console.log(`ticks: ${times.length}`);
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
