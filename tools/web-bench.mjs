// SPDX-License-Identifier: MIT
// The page's script speed beside the native shell's, run in turns on this
// machine: a 10,000-line sub, a CALC/IF/GOTO loop and 10,000 CALC lines,
// each timed from the key that dismisses the greeting (0.3 s after it
// shows, as a quick visitor's) until the workload's window is titled "Done"
// and the shell only polls again (the page reads the screen out then; the
// native side stops at the same point), in the first start after the page
// loads and in later starts (Run); one summary line per measure, as
// `make bench` prints them.
// Usage: node web-bench.mjs BIN-DIR WEB-DIR [ROUNDS]   (NODE_PATH finds puppeteer-core)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const [bin, web, roundsText] = process.argv.slice(2).map((a, i) => (i < 2 ? path.resolve(a) : a));
const rounds = Number(roundsText || 5);
const laterStarts = 5;
const kTargetRatio = 2;

// The workloads: the lines of work.zsf's script_load before its "Done".
function subLine(i) {
  switch (i % 4) {
    case 0: return `GUI.SETCONTROL ${i % 15 + 1}, BUTTON, "Button, ${i}", 10, 20, 80, 25`;
    case 1: return `GUI.SETWINDOW Window ${i}, 100, 80, 300, 200`;
    case 2: return `$LABELSET label${i}`;
    default: return 'gui.setcontrol 3, Label, Line one||line two, 5, 5, 120, 32';
  }
}
const workloads = {
  '10,000-line sub': Array.from({ length: 10000 }, (_, i) => subLine(i)),
  'CALC/IF/GOTO loop (5,000 turns)': ['SET i, 0', '$LabelSet again', 'CALC i, %i% + 1', 'IF %i%, <, 5000, again'],
  '10,000 CALC lines': ['SET x, 0', ...Array.from({ length: 10000 }, (_, i) => `CALC x, %x% + ${i % 7} * 2 - 1`)],
};

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zrn-web-bench-'));
function makeHome(name, lines) {
  const home = path.join(work, name);
  fs.mkdirSync(path.join(home, 'scripts/shell'), { recursive: true });
  fs.writeFileSync(path.join(home, 'scripts/shell/autorun.zsf'), 'sub script_load\r\nLOAD work.zsf\r\nend sub\r\n');
  fs.writeFileSync(path.join(home, 'scripts/work.zsf'),
    ['sub script_load', ...lines, 'GUI.SETWINDOW Done, 10, 10, 200, 100', 'end sub', ''].join('\r\n'));
  fs.writeFileSync(path.join(home, 'files.txt'), 'scripts/shell/autorun.zsf\nscripts/work.zsf\n');
  return home;
}

function serve(mounts) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
  const server = http.createServer((request, response) => {
    const url = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    for (const [prefix, directory] of Object.entries(mounts)) {
      if (!url.startsWith(prefix)) continue;
      const file = path.join(directory, url.slice(prefix.length) || 'index.html');
      if (!file.startsWith(directory) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) break;
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      fs.createReadStream(file).pipe(response);
      return;
    }
    response.writeHead(404);
    response.end();
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Each start's greeting gets Enter as soon as the page reads it out, and the
// time runs until the page reads out the window titled Done.
function timeStarts() {
  window.zrnBench = { times: [], from: undefined };
  let page;
  Object.defineProperty(window, 'Zrn', {
    configurable: true,
    get: () => page,
    set: (value) => {
      page = value;
      const announce = value.announce;
      value.announce = (text) => {
        announce(text);
        const bench = window.zrnBench;
        if (text.startsWith('Message: ') && bench.from === undefined && !bench.reading) {
          // A quick visitor reads the greeting for a moment before the key.
          bench.reading = true;
          setTimeout(() => {
            bench.reading = false;
            bench.from = performance.now();
            value.pressKey('Enter');
          }, 300);
        } else if (text.startsWith('Active window: Done') && bench.from !== undefined) {
          bench.times.push(performance.now() - bench.from);
          bench.from = undefined;
        }
      };
    },
  });
}

async function pageStarts(browser, base, name) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(timeStarts);
  await page.goto(`${base}/index.html?home=/homes/${encodeURIComponent(name)}/`);
  const times = [];
  for (let start = 0; start <= laterStarts; ++start) {
    if (start > 0) await page.evaluate(() => Zrn.restart());
    await page.waitForFunction((n) => window.zrnBench.times.length > n, { timeout: 60000 }, start);
    times.push(await page.evaluate((n) => window.zrnBench.times[n], start));
  }
  await context.close();
  return times;
}

function nativeStarts(home) {
  const run = spawnSync(path.join(bin, 'zrn_script_starts'), [home, String(laterStarts + 1)], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`zrn_script_starts: ${run.stderr}`);
  return run.stdout.trim().split('\n').map(Number);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const figure = (ms) => (ms >= 100 ? ms.toFixed(0) : ms >= 10 ? ms.toFixed(1) : ms.toFixed(2));

const homes = {};
for (const [name, lines] of Object.entries(workloads)) homes[name] = makeHome(name, lines);
const server = await serve({ '/homes/': work + '/', '/': web + '/' });
const base = `http://127.0.0.1:${server.address().port}`;
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(work, 'profile')}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', ignoreDefaultArgs: true, args, pipe: true,
});
try {
  for (const name of Object.keys(workloads)) {
    const figures = { page: { first: [], later: [] }, native: { first: [], later: [] } };
    for (let round = 0; round < rounds; ++round) {
      const native = nativeStarts(homes[name]);
      const page = await pageStarts(browser, base, name);
      for (const [side, times] of [['native', native], ['page', page]]) {
        figures[side].first.push(times[0]);
        figures[side].later.push(median(times.slice(1)));
      }
    }
    for (const which of ['first', 'later']) {
      const page = median(figures.page[which]), native = median(figures.native[which]);
      const ratio = page / native;
      console.log(`page: ${name}, ${which === 'first' ? 'first start' : 'later starts'}: ${figure(page)} ms vs ` +
        `native shell ${figure(native)} ms, ratio ${ratio.toFixed(2)} (target at most ${kTargetRatio})` +
        `${ratio > kTargetRatio ? ' missed' : ''}`);
    }
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
