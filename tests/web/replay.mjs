// SPDX-License-Identifier: MIT
// Replays event scripts in the page in headless Chromium and checks that every
// shot and dump, and the exit status, equal those of the native headless run.
// Usage: node replay.mjs BIN-DIR WEB-DIR SOURCE-DIR
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { copyTestHome, launch, readPng, serve, shellWithToken } from './lib.mjs';

const [bin, web, source] = process.argv.slice(2).map((p) => path.resolve(p));
const fixtures = path.join(source, 'tests/web/fixtures');

// Each case: the home (the packed demo, or a fixture), the page's settings
// (the harness's ZRN_CLOCK and ZRN_MOUSE), the script and the status it ends on.
const cases = [
  {
    name: 'demo-click', home: 'demo', clock: '2001-02-03 04:05:06', status: 0,
    events: ['key Space', 'shot desktop.png', 'click 60 130', '+5 shot hello.png',
      'dump hello.json', 'end'],
  },
  {
    name: 'demo-task-manager', home: 'demo', status: 3,
    events: ['key Space', 'key F10', '+4 shot manager.png', 'dump manager.json', 'key Esc',
      'drag 100 30 300 200', '+4 shot dragged.png', 'dump dragged.json'],
  },
  {
    name: 'demo-restart-then-exit', home: 'demo', status: 0,
    events: ['key Space', 'click 220 130', 'run 2', 'shot splash-again.png', 'key Enter',
      '+3 dump second.json', 'key F10', 'key E', 'key Y'],
  },
  {
    name: 'form-typing', home: 'form', clock: '1999-12-31 23:59:58', status: 0,
    events: ['key Enter', 'click 150 140', 'type Zarno caf\x82', 'key Backspace', 'key Enter',
      '+2 shot typed.png', 'dump typed.json', 'end'],
  },
  {
    name: 'no-mouse', home: 'bare', mouse: 'none', status: 1,
    events: ['key Space', '+2 shot no-mouse.png', 'dump no-mouse.json', 'key Space'],
  },
  {
    // A command line left in the run-request file cannot run in the page,
    // which says so and starts the shell again, as the launcher would.
    // The page ends with the script's last start; the launcher goes on
    // starting shells with no input until it gives up with status 1.
    name: 'leftover-command', home: 'command', status: 0, nativeStatus: 1,
    notice: "This page cannot run commands, so 'echo left over' was not run.",
    events: ['key Space', 'end', 'run 2', 'key Space', 'dump second.json', 'end'],
  },
  {
    // An Exit that cannot write its marker ends the page as the marker would.
    name: 'exit-without-marker', home: 'marker-blocked', status: 73,
    events: ['key Space', 'key F10', 'dump manager.json', 'key E', 'key Y'],
  },
  {
    name: 'unreadable-script', home: 'bare', status: 2, events: ['key Space', 'jump 3'],
    notice: /^\/events\/events\.txt:2: unknown event 'jump'$/,
  },
];

// The manual's examples too, each with its own event script, as `make docs` runs them.
const examples = path.join(source, 'docs/examples');
for (const name of fs.existsSync(examples) ? fs.readdirSync(examples).sort() : []) {
  const events = path.join(examples, name, 'events');
  if (!fs.existsSync(events)) continue;
  cases.push({
    name: `example-${name}`, home: path.join(examples, name), clock: '2026-05-04 09:30:00', status: 0,
    events: fs.readFileSync(events, 'latin1').split(/\r?\n/).filter((line) => line !== ''),
  });
}

// A fixture's name, or a home's own path; icons kept as PNGs are made with
// the converter, as an author would.
function copyHome(name, into) {
  const from = name === 'demo' ? path.join(source, 'demo')
    : path.isAbsolute(name) ? name : path.join(fixtures, name);
  copyTestHome(from, into);
  const icons = path.join(into, 'icons');
  for (const file of fs.existsSync(icons) ? fs.readdirSync(icons) : []) {
    if (!file.endsWith('.png') || fs.existsSync(path.join(icons, file.replace(/\.png$/, '.icn'))))
      continue;
    const made = spawnSync(path.join(bin, 'zrnicon'),
      [path.join(icons, file), path.join(icons, file.replace(/\.png$/, '.icn'))]);
    assert.equal(made.status, 0, `zrnicon ${file}`);
  }
}

function listFiles(directory, prefix = '') {
  return fs.readdirSync(directory, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? listFiles(path.join(directory, entry.name), prefix + entry.name + '/')
      : [prefix + entry.name]);
}

// The native run: the launcher when the script has later starts, else the
// shell alone, as the page does.
function runNative(testCase, home, eventsFile) {
  const environment = { ...process.env, ZRN_VIDEO: 'headless', ZRN_EVENTS: eventsFile };
  delete environment.ZRN_RUN;
  if (testCase.clock) environment.ZRN_CLOCK = testCase.clock;
  if (testCase.mouse) environment.ZRN_MOUSE = testCase.mouse;
  const laterStarts = testCase.events.some((line) => /^run /.test(line));
  const result = laterStarts
    ? spawnSync(path.join(bin, 'zarno'), [], { cwd: home, env: environment })
    : spawnSync('/bin/sh', ['-c', shellWithToken, path.join(bin, 'zrngui')], { cwd: home, env: environment });
  return result.status;
}

async function runPage(browser, base, testCase) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  const query = new URLSearchParams({ events: `/cases/${testCase.name}/events.txt` });
  if (testCase.home !== 'demo') query.set('home', `/cases/${testCase.name}/page-home/`);
  if (testCase.clock) query.set('clock', testCase.clock);
  if (testCase.mouse) query.set('mouse', testCase.mouse);
  await page.goto(`${base}/index.html?${query}`);
  await page.waitForFunction(() => document.title.startsWith('zrn: done'), { timeout: 120000 });
  const result = await page.evaluate(() => ({
    title: document.title,
    notice: document.getElementById('notice').textContent,
    shots: [...document.querySelectorAll('img[data-shot]')].map((i) => [i.dataset.shot, i.src]),
    dumps: [...document.querySelectorAll('pre[data-dump]')].map((p) => [p.dataset.dump, p.textContent]),
  }));
  await page.close();
  assert.deepEqual(problems, [], 'errors in the page');
  return result;
}

// The home is the host's own directory, which the page and a native run
// cannot share; everything else must match.
function comparableDump(text) {
  const dump = JSON.parse(text);
  assert.ok(typeof dump.home === 'string' && /[\\/]$/.test(dump.home), 'a home ending in a separator');
  delete dump.home;
  return dump;
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zrn-web-replay-'));
const server = await serve({ '/cases/': work + '/', '/': web + '/' });
const browser = await launch();
let failed = 0;
try {
  for (const testCase of cases) {
    const directory = path.join(work, testCase.name);
    const nativeHome = path.join(directory, 'native-home');
    const pageHome = path.join(directory, 'page-home');
    copyHome(testCase.home, nativeHome);
    copyHome(testCase.home, pageHome);
    fs.writeFileSync(path.join(pageHome, 'files.txt'), listFiles(pageHome).join('\n') + '\n');
    const eventsFile = path.join(directory, 'events.txt');
    fs.writeFileSync(eventsFile, Buffer.from(testCase.events.join('\n') + '\n', 'latin1'));
    try {
      const nativeStatus = runNative(testCase, nativeHome, eventsFile);
      const page = await runPage(browser, server.base, testCase);
      assert.equal(page.title, `zrn: done ${testCase.status}`);
      assert.equal(nativeStatus, testCase.nativeStatus ?? testCase.status, 'the native status');
      if (testCase.notice instanceof RegExp) assert.match(page.notice, testCase.notice);
      else assert.equal(page.notice, testCase.notice || '', 'the notice under the screen');
      const outputs = testCase.events.filter((l) => !/^\s*#/.test(l) && /\b(shot|dump) /.test(l))
        .map((l) => l.replace(/^\+\S+ /, '').split(' '));
      assert.deepEqual(page.shots.map((s) => s[0]), outputs.filter((o) => o[0] === 'shot').map((o) => o[1]));
      assert.deepEqual(page.dumps.map((d) => d[0]), outputs.filter((o) => o[0] === 'dump').map((o) => o[1]));
      for (const [name, url] of page.shots) {
        const fromPage = readPng(Buffer.from(url.replace(/^data:image\/png;base64,/, ''), 'base64'));
        const native = readPng(fs.readFileSync(path.join(nativeHome, name)));
        assert.equal(`${fromPage.width}x${fromPage.height}`, `${native.width}x${native.height}`, name);
        assert.ok(fromPage.palette.equals(native.palette), `${name}: the palette`);
        const differing = fromPage.pixels.findIndex((v, i) => v !== native.pixels[i]);
        assert.equal(differing, -1, `${name}: first differing pixel at ${differing % native.width},` +
          `${Math.floor(differing / native.width)}`);
      }
      for (const [name, text] of page.dumps) {
        const native = fs.readFileSync(path.join(nativeHome, name), 'utf8');
        assert.deepEqual(comparableDump(text), comparableDump(native), name);
      }
      console.log(`PASS ${testCase.name}`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL ${testCase.name}\n    ${String(error.message).split('\n').join('\n    ')}`);
    }
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
