// The browser page's benchmark table: the figures of visits.mjs and route_ticks.mjs (JSON
// files) beside the native engine's (the demo playthrough of tamrik_bench, its JSON output),
// each against its target. Exit status 1 when a target is missed.
// Usage: node table.mjs VISITS.json TICKS.json [NATIVE.json]
import { readFileSync } from 'node:fs';

const [visitsFile, ticksFile, nativeFile] = process.argv.slice(2);
const visits = JSON.parse(readFileSync(visitsFile, 'utf8'));
const ticks = JSON.parse(readFileSync(ticksFile, 'utf8'));
let native = null;
if (nativeFile) {
  const run = JSON.parse(readFileSync(nativeFile, 'utf8')).benchmarks.find((b) => b.name.startsWith('Playthrough_Demo'));
  if (run && run.ticks) native = { meanMs: (run.cpu_time / run.ticks) * { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 }[run.time_unit], ticks: run.ticks };
}

const mb = (b) => `${(b / 1e6).toFixed(2)} MB`;
const kb = (b) => `${(b / 1e3).toFixed(1)} KB`;
const ms = (t) => `${t.toFixed(t < 10 ? 2 : 0)} ms`;
let failed = false;
const verdict = (ok) => {
  if (!ok) failed = true;
  return ok ? 'PASS' : 'FAIL';
};
const rows = [
  ['Figure', 'Page', 'Native', 'Target', 'Result'],
  ['---', '---', '---', '---', '---'],
  ['cold visit: bytes to the title', mb(visits.coldBytes), '', '', ''],
  ['cold visit: bytes with the build kept offline', mb(visits.coldWithKeptBytes), '', '<= 12 MB', verdict(visits.coldWithKeptBytes <= 12e6)],
  ['cold visit: time to the title', ms(visits.coldMs), '', '< 2 s', verdict(visits.coldMs < 2000)],
  ['warm visit: bytes', kb(visits.warmBytes), '', '< 200 KB', verdict(visits.warmBytes < 200e3)],
  ['warm visit: time to the title', ms(visits.warmMs), '', '< 2 s', verdict(visits.warmMs < 2000)],
  ['reload with the server stopped plays', visits.offline ? 'yes' : 'no', '', 'yes', verdict(visits.offline)],
  [`tick over the demo route (${ticks.ticks} ticks): mean`, ms(ticks.mean), native ? ms(native.meanMs) : '', '', ''],
  ['tick: median', ms(ticks.median), '', '', ''],
  ['tick: 99th percentile', ms(ticks.p99), '', '< 5 ms', verdict(ticks.p99 < 5)],
  ['tick: worst after the first', ms(ticks.worstAfterFirst), '', '< 20 ms', verdict(ticks.worstAfterFirst < 20)],
  ['tick: the first (compiles the engine)', ms(ticks.first), '', '', ''],
];
for (const r of rows) console.log(`| ${r.join(' | ')} |`);
console.log(`\nslowest ticks: ${ticks.slowest.map((s) => `tick ${s.tick} ${s.ms.toFixed(1)} ms`).join(', ')}`);
if (native) console.log(`native: the mean tick of the demo playthrough (${native.ticks} ticks) in CPU time (scripts/bench.sh)`);
if (ticks.errors.length) console.log(`page errors: ${ticks.errors.join('; ')}`);
process.exitCode = failed || ticks.errors.length ? 1 : 0;
