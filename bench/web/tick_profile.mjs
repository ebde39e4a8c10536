// Where the page's slow ticks go: plays the demo route as route_ticks.mjs does, one tick per
// call, and for every tick of --over milliseconds or more (default 8) prints its time, the
// part of it spent in the page's text (measuring and drawing glyphs) and whether the engine's
// memory grew in it (a growth copies the heap); then the slowest text calls with their
// arguments. A slow tick with neither is the engine's own work, the garbage collector's or
// the machine's (the load average is printed). Usage: node tick_profile.mjs [--over MS];
// needs TAMRIK_BUILD and TAMRIK_WEB_PAGE (scripts/bench-web.sh sets them).
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from '../../platform/web/serve.mjs';
import { launch } from '../../platform/web/tests/browser.mjs';
import { Driver } from '../../platform/web/tests/drive.mjs';
import { OFFSET, route } from '../../platform/web/tests/reference.mjs';

const overAt = process.argv.indexOf('--over');
const over = overAt > 0 ? Number(process.argv[overAt + 1]) : 8;
const work = mkdtempSync(path.join(os.tmpdir(), 'tamrik-web-profile-'));
const { server, address } = await serve({ '/': process.env.TAMRIK_WEB_PAGE }, 0);
const { browser, close } = await launch();
try {
  const r = route(work, 'straight');
  const page = await browser.newPage();
  // The engine's module and the page's text object, timed call by call, as the page makes them.
  await page.evaluateOnNewDocument(() => {
    let create;
    Object.defineProperty(window, 'createTamrik', {
      configurable: true,
      set(f) { create = f; },
      get() {
        return async (options) => {
          const module = await create(options);
          const text = options.tamrikPage.text;
          window.profiled = { module, textMs: 0, slowText: [] };
          for (const name of ['metrics', 'measure', 'rasterize']) {
            const original = text[name];
            text[name] = (...args) => {
              const start = performance.now();
              try {
                return original.apply(text, args);
              } finally {
                const ms = performance.now() - start;
                window.profiled.textMs += ms;
                if (ms >= 2) window.profiled.slowText.push([name, ms, ...args.slice(0, 5)]);
              }
            };
          }
          return module;
        };
      },
    });
  });
  await page.goto(`${address}?test`, { waitUntil: 'load' });
  await page.evaluate(() => window.tamrik.ready);
  await page.evaluate(() => {
    const advance = window.tamrik.advance;
    window.ticks = [];
    window.tamrik.advance = async (n) => {
      let last = await advance(0);
      for (let i = 0; i < n; ++i) {
        const p = window.profiled;
        const text = p.textMs;
        const memory = p.module.HEAPU8.length;
        const start = performance.now();
        last = await advance(1);
        window.ticks.push([performance.now() - start, p.textMs - text, p.module.HEAPU8.length - memory]);
      }
      return last;
    };
  });
  await new Driver(page, OFFSET).play(r.events, r.moments.ticks, { nextStop: () => Infinity, at: async () => {} });
  const ticks = await page.evaluate(() => window.ticks);
  const { slowText, memory } = await page.evaluate(() => ({ slowText: window.profiled.slowText, memory: window.profiled.module.HEAPU8.length }));
  const sorted = ticks.map((t) => t[0]).sort((a, b) => a - b);
  console.log(`${ticks.length} ticks, median ${sorted[sorted.length >> 1].toFixed(2)} ms, 99th percentile ${sorted[Math.floor(0.99 * sorted.length)].toFixed(2)} ms; memory ${(memory / 1048576).toFixed(0)} MB; load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
  ticks.forEach(([ms, text, grown], i) => {
    if (ms >= over) console.log(`tick ${i + 1}: ${ms.toFixed(1)} ms, text ${text.toFixed(1)} ms${grown ? `, memory grew by ${(grown / 1048576).toFixed(1)} MB` : ''}`);
  });
  for (const [name, ms, ...args] of slowText.sort((a, b) => b[1] - a[1]).slice(0, 12)) {
    console.log(`text.${name} ${ms.toFixed(1)} ms: ${JSON.stringify(args)}`);
  }
} finally {
  await close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
