// SPDX-License-Identifier: MIT
// Shared by the browser tests: a static server, Debian's Chromium through
// puppeteer-core, and reading the PNGs the page and the programs write.
import fs from 'node:fs';
import { spawnSync } from 'node:child_process';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

import { crc32 } from '../../tools/png.mjs';

// puppeteer-core is installed under the build tree (NODE_PATH names it,
// which only require() honours). The lock pins a release that still runs on
// Debian 12's node 18 and still ships its CommonJS build.
const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json',
};

// What a run writes into a home (cache/ and the rest), from the one list the
// programs keep: never part of the demo or an example as a test starts from
// or compares them. A fixture's own cache/ or data/ is what its case is about.
const sourceDir = fileURLToPath(new URL('../..', import.meta.url)).replace(/\/$/, '');
const listFile = path.join(sourceDir, 'platform/host/HomeOutputs.h');
export const homeOutputs = [.../kHomeOutputs = \{([^}]*)\}/.exec(fs.readFileSync(listFile, 'utf8'))[1]
  .matchAll(/"([^"]+)"/g)].map((m) => m[1]);

function isShippedHome(directory) {
  const full = path.resolve(directory);
  return full === path.join(sourceDir, 'demo') ||
    path.dirname(full) === path.join(sourceDir, 'docs/examples');
}

// Copies the home FROM to TO; the demo and the examples as shipped.
export function copyTestHome(from, to) {
  const shipped = isShippedHome(from);
  fs.cpSync(from, to, {
    recursive: true,
    filter: (file) => !shipped || !homeOutputs.includes(path.relative(from, file).split(path.sep)[0]),
  });
}

// A /bin/sh command line that runs $0 with the start token: four bytes of
// the upper half, which node would pass as UTF-8.
export const shellWithToken = 'exec "$0" "$(printf \'\\332\\333\\334\\335\')"';

// Serves each URL prefix from its directory; resolves to the base URL.
export function serve(mounts) {
  const server = http.createServer((request, response) => {
    const url = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    for (const [prefix, directory] of Object.entries(mounts)) {
      if (!url.startsWith(prefix)) continue;
      const file = path.join(directory, url.slice(prefix.length) || 'index.html');
      if (!file.startsWith(directory) || !fs.existsSync(file) || fs.statSync(file).isDirectory())
        break;
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      fs.createReadStream(file).pipe(response);
      return;
    }
    response.writeHead(404);
    response.end();
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () =>
      resolve({ base: `http://127.0.0.1:${server.address().port}`, close: () => server.close() }));
  });
}

export function chromiumPath() {
  const candidates = [process.env.CHROMIUM, '/usr/bin/chromium'];
  for (const directory of (process.env.PATH || '').split(':'))
    candidates.push(path.join(directory, 'chromium'));
  return candidates.find((file) => file && fs.existsSync(file));
}

// Headless Chromium in a fresh profile, without a sandbox only as root
// (where Chromium refuses to start with one).
export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zrn-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), ignoreDefaultArgs: true, args, pipe: true,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// The frame of a browser test: BODY(browser) runs with a browser of its own;
// an error it throws is said as FAIL; the browser, SERVER and the folders of
// CLEANUP go however it ends, and the process ends with 1 after a FAIL, else 0.
export async function browserTest(server, cleanup, body) {
  let status = 0;
  const browser = await launch();
  try {
    await body(browser);
  } catch (error) {
    console.log(`FAIL ${error.message}`);
    status = 1;
  } finally {
    await browser.close();
    server.close();
    for (const folder of cleanup) fs.rmSync(folder, { recursive: true, force: true });
  }
  process.exit(status);
}

export { crc32 };

// An 8-bit paletted PNG: its size, palette (8-bit RGB triples) and indices,
// every chunk's CRC checked.
export function readPng(bytes) {
  if (bytes.subarray(0, 8).toString('binary') !== '\x89PNG\r\n\x1a\n') throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.subarray(at + 4, at + 8).toString('latin1');
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (crc32(bytes.subarray(at + 4, at + 8 + length)) !== bytes.readUInt32BE(at + 8 + length))
      throw new Error(`bad CRC in ${type}`);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3) throw new Error('not 8-bit paletted');
    } else if (type === 'PLTE') {
      palette = Buffer.from(body);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const pixels = Buffer.alloc(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    const row = raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    const previous = y > 0 ? pixels.subarray((y - 1) * width, y * width) : Buffer.alloc(width);
    for (let x = 0; x < width; ++x) {
      const left = x > 0 ? pixels[y * width + x - 1] : 0;
      const up = previous[x];
      const upLeft = x > 0 ? previous[x - 1] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predicted = a <= b && a <= c ? left : b <= c ? up : upLeft;
      }
      pixels[y * width + x] = (row[x] + predicted) & 0xFF;
    }
  }
  return { width, height, palette, pixels };
}

// What a native headless run over a copy of HOME shows after each step:
// each step's event lines, then its shot NAME.png; shots by name.
export function nativeShots(bin, home, steps, work) {
  const copy = path.join(work, 'native');
  copyTestHome(home, copy);
  const lines = [];
  for (const step of steps) lines.push(...step.script, `+6 shot ${step.name}.png`);
  lines.push('end');
  fs.writeFileSync(path.join(work, 'events.txt'), lines.join('\n') + '\n');
  const result = spawnSync('/bin/sh', ['-c', shellWithToken, path.join(bin, 'zrngui')], {
    cwd: copy, env: { ...process.env, ZRN_VIDEO: 'headless', ZRN_EVENTS: path.join(work, 'events.txt') },
  });
  if (result.status !== 0) throw new Error(`the native run ended with ${result.status}: ${result.stderr}`);
  return Object.fromEntries(steps.map((s) => [s.name, readPng(fs.readFileSync(path.join(copy, `${s.name}.png`)))]));
}

// Waits until the canvas shows the native shot, for a few seconds; the
// differing pixel count at the last look (-2: the canvas has another size).
// The graphics screen is compared outside the arrow at POINTER; the text
// screen, which the page shows in 8-pixel cells, against the first eight
// columns of the shot's 9-pixel cells.
export async function canvasMatches(page, shot, pointer = [-100, -100]) {
  const text = shot.width === 720;
  const width = text ? 640 : shot.width;
  const expected = [];
  for (let y = 0; y < shot.height; ++y)
    for (let x = 0; x < width; ++x) {
      const index = shot.pixels[y * shot.width + (text ? Math.floor(x / 8) * 9 + x % 8 : x)];
      expected.push(...shot.palette.subarray(index * 3, index * 3 + 3));
    }
  let differing = -1;
  for (let tries = 0; tries < 50; ++tries) {
    differing = await page.evaluate((colours, w, h, px, py) => {
      const canvas = document.getElementById('screen');
      if (canvas.width !== w || canvas.height !== h) return -2;
      const data = canvas.getContext('2d').getImageData(0, 0, w, h).data;
      let count = 0;
      for (let y = 0; y < h; ++y)
        for (let x = 0; x < w; ++x) {
          if (x >= px - 1 && x <= px + 16 && y >= py - 1 && y <= py + 24) continue;
          const i = y * w + x;
          if (data[i * 4] !== colours[i * 3] || data[i * 4 + 1] !== colours[i * 3 + 1] ||
              data[i * 4 + 2] !== colours[i * 3 + 2]) ++count;
        }
      return count;
    }, expected, width, shot.height, pointer[0], pointer[1]);
    if (differing === 0) return 0;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return differing;
}
