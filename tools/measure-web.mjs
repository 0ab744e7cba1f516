// SPDX-License-Identifier: MIT
// Measures the page in headless Chromium: the sizes of what it loads (raw
// and gzipped), the time from page load to the splash and from the key to
// the desktop, a 10,000-line sub, and the CPU share of the tab's renderer and
// of the browser's audio service while the desktop waits.
// Usage: NODE_PATH=build/test/npm/node_modules node tools/measure-web.mjs [WEB-DIR]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, serve } from '../tests/web/lib.mjs';

const web = path.resolve(process.argv[2] || 'build/web');
const kilobytes = (file) => fs.statSync(path.join(web, file)).size / 1024;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// User and system time of a process, in seconds, from /proc.
function cpuSeconds(pid) {
  if (!fs.existsSync(`/proc/${pid}/stat`)) return NaN;  // a process that has ended
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;  // utime, stime in clock ticks
}

function chromiumPids(kind) {
  return fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p)).filter((pid) => {
    try {
      const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      return command.includes('chrom') && command.includes(kind);
    } catch {
      return false;
    }
  });
}
const rendererPids = () => chromiumPids('--type=renderer');
const audioPids = () => chromiumPids('AudioService');

// A home whose start-up runs a sub of 10,000 statement lines, and one whose
// start-up runs one: the difference in the key-to-desktop time is the sub's.
function homeWithLines(count) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'zrn-lines-'));
  fs.mkdirSync(path.join(home, 'scripts/shell'), { recursive: true });
  const lines = ['sub script_load'];
  for (let i = 0; i < count; ++i) lines.push('GUI.SETCONTROL 1, LABEL, Counted, 10, 10, 100, 16');
  lines.push('end sub');
  fs.writeFileSync(path.join(home, 'scripts/shell/autorun.zsf'), lines.join('\r\n') + '\r\n');
  fs.writeFileSync(path.join(home, 'files.txt'), 'scripts/shell/autorun.zsf\n');
  return home;
}
const longSub = homeWithLines(10000), shortSub = homeWithLines(1);

// A home whose start-up sleeps for ever: the page inside a long SLEEP.
const sleeper = fs.mkdtempSync(path.join(os.tmpdir(), 'zrn-sleep-'));
fs.mkdirSync(path.join(sleeper, 'scripts/shell'), { recursive: true });
fs.writeFileSync(path.join(sleeper, 'scripts/shell/autorun.zsf'),
  'sub script_load\r\n$LabelSet again\r\nSLEEP 182\r\nGOTO again\r\nend sub\r\n');
fs.writeFileSync(path.join(sleeper, 'files.txt'), 'scripts/shell/autorun.zsf\n');

const server = await serve({ '/sleep/': sleeper + '/', '/long/': longSub + '/', '/short/': shortSub + '/',
  '/': web + '/' });
const browser = await launch();

// Key to desktop over a home, median of 5.
async function keyToDesktop(query) {
  const times = [];
  for (let run = 0; run < 5; ++run) {
    const page = await browser.newPage();
    await page.goto(`${server.base}/index.html${query}`);
    await page.waitForFunction(() => Zrn.presents > 0, { polling: 'raf' });
    const before = await page.evaluate(() => Zrn.presents);
    await page.keyboard.press('Enter');
    await page.waitForFunction((n) => Zrn.presents > n, { polling: 'raf' }, before);
    // The desktop is the last present: none for half a second after it.
    await page.waitForFunction(() => performance.now() - Zrn.lastPresentAt > 500, { polling: 100 });
    times.push(await page.evaluate(() => Zrn.lastPresentAt - Zrn.lastInputAt));
    await page.close();
  }
  return median(times);
}
const subMs = (await keyToDesktop('?home=/long/')) - (await keyToDesktop('?home=/short/'));

// Everything the page loads, by name, with its size raw and gzipped.
const loaded = new Map();
const splash = [], desktop = [];
for (let run = 0; run < 5; ++run) {
  const page = await browser.newPage();
  if (run === 0) {
    page.on('response', (response) => {
      const name = new URL(response.url()).pathname.replace(/^\//, '') || 'index.html';
      const file = path.join(web, name);
      if (response.ok() && fs.existsSync(file)) {
        const bytes = fs.readFileSync(file);
        loaded.set(name, [bytes.length, zlib.gzipSync(bytes, { level: 9 }).length]);
      }
    });
  }
  await page.goto(`${server.base}/index.html`);
  await page.waitForFunction(() => Zrn.presents > 0, { polling: 'raf' });
  splash.push(await page.evaluate(() => Zrn.lastPresentAt));  // since navigation start
  const before = await page.evaluate(() => [Zrn.presents]);
  await page.keyboard.press('Enter');
  await page.waitForFunction((n) => Zrn.presents > n, { polling: 'raf' }, before[0]);
  desktop.push(await page.evaluate(() => Zrn.lastPresentAt - Zrn.lastInputAt));
  if (run < 4) await page.close();
}
// The share of a core the one renderer left uses over 10 s.
const seconds = 10;
async function share(pidsOf = rendererPids) {
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const pids = pidsOf();
  if (!pids.length) return 0;
  const start = pids.map(cpuSeconds);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  return Math.max(0, ...pids.map((pid, i) => cpuSeconds(pid) - start[i]).filter((t) => t >= 0)) / seconds;
}
const rendererShare = () => share(rendererPids);
// The last page now waits on its desktop (the key started its audio).
const [idle, audio] = await Promise.all([rendererShare(), share(audioPids)]);
for (const page of await browser.pages()) await page.close();
const sleeping = await browser.newPage();
await sleeping.goto(`${server.base}/index.html?home=/sleep/`);
await sleeping.waitForFunction(() => Zrn.presents > 0);
await sleeping.keyboard.press('Enter');
const asleep = await rendererShare();
await browser.close();
server.close();
for (const home of [sleeper, longSub, shortSub]) fs.rmSync(home, { recursive: true, force: true });

console.log(`zrngui.wasm ${kilobytes('zrngui.wasm').toFixed(0)} KiB, zrngui.js ` +
  `${kilobytes('zrngui.js').toFixed(0)} KiB, together ${(kilobytes('zrngui.wasm') + kilobytes('zrngui.js')).toFixed(0)} KiB; ` +
  `the demo's data ${kilobytes('zrngui.data').toFixed(0)} KiB`);
const sizes = [...loaded].sort();
const total = sizes.reduce((sum, [, [raw, gz]]) => [sum[0] + raw, sum[1] + gz], [0, 0]);
console.log(`everything loaded: ${(total[0] / 1024).toFixed(0)} KiB, gzipped ${(total[1] / 1024).toFixed(0)} KiB (` +
  sizes.map(([name, [raw, gz]]) => `${name} ${(raw / 1024).toFixed(0)}/${(gz / 1024).toFixed(0)}`).join(', ') + ')');
console.log(`a sub of 10,000 statement lines: ${subMs.toFixed(0)} ms (key to desktop over it, less over one line; medians of 5)`);
console.log(`page load to the splash: median ${median(splash).toFixed(0)} ms of 5 (${splash.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`key (its keydown in the page) to the desktop on the canvas: median ${median(desktop).toFixed(1)} ms of 5`);
console.log(`tab CPU while the desktop waits: ${(100 * idle).toFixed(2)}% of a core; inside a long ` +
  `SLEEP: ${(100 * asleep).toFixed(2)}% (the renderer process over ${seconds} s, /proc utime+stime); ` +
  `the audio service while the desktop waits: ${(100 * audio).toFixed(2)}%`);
console.log(`page load to the desktop (splash plus key to desktop): ${(median(splash) + median(desktop)).toFixed(0)} ms`);
