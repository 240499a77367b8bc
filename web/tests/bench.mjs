// The browser build's figures for ./run bench, written as a Google Benchmark JSON file that
// tools/bench_report.py reads with the others:
//   node web/tests/bench.mjs --site build/web/site --native build/release/app/rambash --out FILE
// - the sizes of the .wasm, the .js and the preloaded assets;
// - the time to the first splash frame in headless chromium (median of three cold loads, each a
//   fresh profile), against the native build's first frame since its process started (windowed,
//   under Xvfb when there is no display);
// - the frame work (p50, p99) of the first 20 s of an autoplayed battle, the same seed and window
//   size in both builds (app/FrameStats.h measures both the same way).
import { execFileSync, spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { stat, writeFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { serveSite } from '../serve.mjs';
import { Browser, Game, viewports } from './browser.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const site = resolve(option('--site', 'build/web/site'));
const native = option('--native', '');
const out = option('--out', 'build/web/bench.json');
const chromium = option('--chromium', process.env.RAMBASH_CHROMIUM) ?? execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const battleSeconds = 20;
const battleArgs = ['--scene', 'GamePlay', '--autoplay', '--seed', '5'];

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const rows = [];
const row = (name, unit, counters) =>
  rows.push({ name: `web/${name}`, run_type: 'iteration', iterations: 1, real_time: counters.value, cpu_time: counters.value, time_unit: 'ms', label: `unit=${unit}`, ...counters });

// --- Sizes ---
const mb = async (f) => (await stat(join(site, f))).size / 1e6;
row('size_wasm', 'MB', { value: await mb('rambash.wasm'), budget_max: 6 });
row('size_js', 'MB', { value: await mb('rambash.js'), budget_max: 0.5 });
row('size_preloaded_assets', 'MB', { value: await mb('rambash.data'), budget_max: 10 });

const parseStats = (text) => {
  const m = text.match(/Frame stats: first frame at ([\d.]+) ms, (\d+) frames, work p50 ([\d.]+) ms, p99 ([\d.]+) ms/);
  return m ? { firstFrameMs: +m[1], frames: +m[2], p50Ms: +m[3], p99Ms: +m[4] } : null;
};

// --- The native build's figures, from its own log line ---
function nativeStats(extra) {
  return new Promise((resolveRun) => {
    if (!native) return resolveRun(null);
    const dir = execFileSync('mktemp', ['-d'], { encoding: 'utf8' }).trim();
    const run = [native, '--data-dir', dir, '--window', '1280x720', '--mute', ...extra];
    const display = process.env.DISPLAY ? [] : ['xvfb-run', '-a', '-s', '-screen 0 1280x720x24 -nolisten tcp'];
    const cmd = [...display, ...run];
    const child = spawn(cmd[0], cmd.slice(1), {
      env: { ...process.env, RAMBASH_FRAME_STATS: '1', SDL_AUDIODRIVER: 'dummy' },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    let err = '';
    child.stderr.on('data', (d) => (err += d));
    const timer = setTimeout(() => child.kill('SIGKILL'), 120000);
    child.on('close', () => {
      clearTimeout(timer);
      execFileSync('rm', ['-rf', dir]);
      resolveRun(parseStats(err));
    });
  });
}

const server = await serveSite(site, { port: 0, isolated: existsSync(join(site, 'threads')) });
const base = `http://127.0.0.1:${server.address().port}/`;
const url = (extra) => base + '?stats&' + extra.map((a) => 'arg=' + encodeURIComponent(a)).join('&');

// --- First splash frame ---
const firsts = [];
for (let i = 0; i < 3; ++i) {
  const browser = await Browser.launch(chromium);
  try {
    const game = await Game.open(browser, url([]), viewports.desktop);
    firsts.push(await game.page.evaluate(() => window.rambashFirstFrameMs));
  } finally {
    await browser.close();
  }
}
const nativeFirsts = [];
for (let i = 0; i < 3; ++i) {
  const s = await nativeStats(['--scene', 'Splash', '--seconds', '0.5']);
  if (s) nativeFirsts.push(s.firstFrameMs);
}
row('first_splash_frame', 'ms', {
  value: median(firsts),
  ...(nativeFirsts.length ? { baseline: median(nativeFirsts) } : {}),
  budget_max: 5000,
});

// --- A battle's frames: the first seconds of an autoplayed battle, until the run ends itself ---
const browser = await Browser.launch(chromium);
let web;
try {
  const game = await Game.open(browser, url([...battleArgs, '--seconds', String(battleSeconds)]), viewports.desktop);
  web = await game.waitFor(
    () => game.console.map((m) => parseStats(m.text)).find((s) => s) ?? null,
    'the battle run to end',
    120000,
  );
} finally {
  await browser.close();
}
const nat = await nativeStats([...battleArgs, '--seconds', String(battleSeconds)]);
row('battle_frame_work', 'ms', {
  value: web.p50Ms,
  ...(nat ? { baseline: nat.p50Ms } : {}),
  'p99.value': web.p99Ms,
  ...(nat ? { 'p99.baseline': nat.p99Ms } : {}),
  // Frames shown per second of the run: what a player sees of both.
  'fps.value': web.frames / battleSeconds,
  ...(nat ? { 'fps.baseline': nat.frames / battleSeconds } : {}),
  label: 'unit=ms p99.unit=ms fps.unit=1/s',
  budget_max: 16.7,
});

server.close();
await writeFile(out, JSON.stringify({ context: { name: 'web' }, benchmarks: rows }, null, 1));
console.log(`web figures in ${out}: ${rows.map((r) => `${r.name} ${r.value.toFixed(2)}`).join(', ')}`);
process.exit(0);
