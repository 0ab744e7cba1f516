// SPDX-License-Identifier: MIT
// The page offline and installable: the manifest and its icons (Chromium
// finds nothing against installing it), the .wasm and .data fetched once,
// by the preload links, with a progress bar in bytes on a slow network; a
// second visit with the network gone; a new build replacing the old files.
// Usage: node offline.mjs BIN-DIR WEB-DIR SOURCE-DIR
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { browserTest, serve } from './lib.mjs';

const [, web, source] = process.argv.slice(2).map((p) => path.resolve(p));

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zrn-web-offline-'));
const copy = path.join(work, 'page');
fs.cpSync(web, copy, { recursive: true });
const server = await serve({ '/page/': copy + '/' });
const base = `${server.base}/page/`;
await browserTest(server, [work], async (browser) => {
  // A slow network: the bytes of the module shown as they come.
  const slow = await browser.newPage();
  const session = await slow.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions',
    { offline: false, latency: 100, downloadThroughput: 300 * 1024, uploadThroughput: 100 * 1024 });
  await slow.goto(`${base}index.html?slow`, { waitUntil: 'domcontentloaded' });
  const seen = new Set();
  for (let tries = 0; tries < 200 && !(await slow.evaluate(() => Zrn.presents > 0)); ++tries) {
    const shown = await slow.evaluate(() => {
      const bar = document.getElementById('progress');
      return bar.hidden ? '' : `${bar.value}/${bar.max} ${document.getElementById('status').textContent}`;
    });
    if (shown) seen.add(shown);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const steps = [...seen].filter((s) => /^\d+\/\d+ Loading… \d+ of \d+ KiB$/.test(s));
  assert.ok(steps.length >= 3, `the progress in bytes while loading: ${[...seen].join(' | ')}`);
  assert.equal(await slow.$eval('#progress', (e) => e.hidden), true, 'the bar goes with the splash');
  // Each large file was fetched once, by the preload link, not after zrngui.js ran.
  const fetched = await slow.evaluate(() => performance.getEntriesByType('resource')
    .filter((e) => /zrngui\.(wasm|data)$/.test(e.name)).map((e) => `${e.name.split('/').pop()} ${e.initiatorType}`));
  assert.deepEqual(fetched.sort(), ['zrngui.data link', 'zrngui.wasm link'], 'each fetched once, preloaded');
  await slow.close();
  console.log('PASS preloaded, with a progress bar in bytes');

  const page = await browser.newPage();
  await page.goto(`${base}index.html`);
  await page.waitForFunction(() => Zrn.presents > 0, { timeout: 20000 });
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'nothing against installing the page');
  const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.name, 'The Zarno GUI');
  assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
  console.log('PASS installable: the manifest and its icons');

  // The worker has kept every file: the network gone, a reload still starts the system.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
  const listed = Object.keys(JSON.parse(/const pageFiles = ([^;]*);/.exec(fs.readFileSync(path.join(copy, 'sw.js'), 'utf8'))[1]));
  const kept = async () => page.evaluate(() => caches.open('zrn-page').then((c) => c.keys()).then((k) => k.map((r) => r.url)));
  assert.equal((await kept()).length, listed.length, 'every file kept');
  await page.setOfflineMode(true);
  await page.reload();
  await page.waitForFunction(() => Zrn.presents > 0, { timeout: 20000 });
  assert.equal(await page.evaluate(() => Zrn.failure), '', 'nothing failed offline');
  await page.setOfflineMode(false);
  console.log('PASS a second visit offline');

  // A new build: one file changed, the list written again; the worker
  // takes it and only the new bytes are kept.
  const index = path.join(copy, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</body>', '<p id="build-two" hidden></p>\n</body>'));
  const made = spawnSync('node', [path.join(source, 'tools/web-offline.mjs'), copy,
    path.join(source, 'demo/icons/zarno.png'), path.join(source, 'page/service-worker.js')]);
  assert.equal(made.status, 0, `web-offline: ${made.stderr}`);
  const before = await kept();
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !r.installing && !r.waiting &&
    r.active && r.active.state === 'activated'), { timeout: 20000 });
  await page.waitForFunction(async (old) => {
    const keys = await caches.open('zrn-page').then((c) => c.keys());
    return keys.length === old.length && keys.some((r) => !old.includes(r.url));
  }, { timeout: 20000 }, before);
  await page.setOfflineMode(true);
  await page.reload();
  await page.waitForFunction(() => Zrn.presents > 0, { timeout: 20000 });
  assert.equal(await page.$('#build-two') !== null, true, 'the new build, offline');
  const after = await kept();
  assert.equal(after.filter((u) => /index\.html\?/.test(u)).length, 1, 'the old index.html dropped');
  assert.equal(after.filter((u) => !before.includes(u)).length, 1, 'only the changed file is new');
  console.log('PASS a new build replaces the old one');
});
