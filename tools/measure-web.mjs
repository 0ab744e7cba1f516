// Measures the page in headless Chromium: the sizes of what it loads, the
// time from page load to the splash and from the key to the desktop, and
// the tab's CPU share while the desktop waits.
// Usage: NODE_PATH=build/test/npm/node_modules node tools/measure-web.mjs [WEB-DIR]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, serve } from '../tests/web/lib.mjs';

const web = path.resolve(process.argv[2] || 'build/web');
const kilobytes = (file) => fs.statSync(path.join(web, file)).size / 1024;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// User and system time of a process, in seconds, from /proc.
function cpuSeconds(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;  // utime, stime in clock ticks
}

function rendererPids() {
  return fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p)).filter((pid) => {
    try {
      const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      return command.includes('chrom') && command.includes('--type=renderer');
    } catch {
      return false;
    }
  });
}

// A home whose start-up sleeps for ever: the page inside a long SLEEP.
const sleeper = fs.mkdtempSync(path.join(os.tmpdir(), 'zrn-sleep-'));
fs.mkdirSync(path.join(sleeper, 'scripts/shell'), { recursive: true });
fs.writeFileSync(path.join(sleeper, 'scripts/shell/autorun.zsf'),
  'sub script_load\r\n$LabelSet again\r\nSLEEP 182\r\nGOTO again\r\nend sub\r\n');
fs.writeFileSync(path.join(sleeper, 'files.txt'), 'scripts/shell/autorun.zsf\n');

const server = await serve({ '/sleep/': sleeper + '/', '/': web + '/' });
const browser = await launch();
const splash = [], desktop = [];
for (let run = 0; run < 5; ++run) {
  const page = await browser.newPage();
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
async function rendererShare() {
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const pids = rendererPids();
  const start = pids.map(cpuSeconds);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  return Math.max(...pids.map((pid, i) => cpuSeconds(pid) - start[i])) / seconds;
}
// The last page now waits on its desktop.
const idle = await rendererShare();
for (const page of await browser.pages()) await page.close();
const sleeping = await browser.newPage();
await sleeping.goto(`${server.base}/index.html?home=/sleep/`);
await sleeping.waitForFunction(() => Zrn.presents > 0);
await sleeping.keyboard.press('Enter');
const asleep = await rendererShare();
await browser.close();
server.close();
fs.rmSync(sleeper, { recursive: true, force: true });

console.log(`zrngui.wasm ${kilobytes('zrngui.wasm').toFixed(0)} KiB, zrngui.js ` +
  `${kilobytes('zrngui.js').toFixed(0)} KiB, together ${(kilobytes('zrngui.wasm') + kilobytes('zrngui.js')).toFixed(0)} KiB; ` +
  `the demo's data ${kilobytes('zrngui.data').toFixed(0)} KiB`);
console.log(`page load to the splash: median ${median(splash).toFixed(0)} ms of 5 (${splash.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`key (its keydown in the page) to the desktop on the canvas: median ${median(desktop).toFixed(1)} ms of 5`);
console.log(`tab CPU while the desktop waits: ${(100 * idle).toFixed(2)}% of a core; inside a long ` +
  `SLEEP: ${(100 * asleep).toFixed(2)}% (the renderer process over ${seconds} s, /proc utime+stime)`);
