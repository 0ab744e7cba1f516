// SPDX-License-Identifier: MIT
// The page for everyone: the Open buttons' file pickers (a zip, a script),
// a link opened in a tab already on the page (asking first when the home
// was edited), the live region reading the message box, the active window
// and the task manager as a native run has them, axe finding nothing
// serious, a tablet and a phone in landscape with the bar on screen, and
// the help line naming Shift+Tab.
// Usage: node everyone.mjs BIN-DIR WEB-DIR SOURCE-DIR
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { filesUnder, linkText, writeHome, zip } from './homes.mjs';
import { browserTest, serve, shellWithToken } from './lib.mjs';

const [bin, web, source] = process.argv.slice(2).map((p) => path.resolve(p));
const require = createRequire(import.meta.url);
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const form = filesUnder(path.join(source, 'tests/web/fixtures/form'));
const counter = filesUnder(path.join(source, 'tests/web/fixtures/counter'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zrn-web-everyone-'));

// The task manager's lines as a native run over the demo shows them.
function nativeTaskManager() {
  const home = path.join(work, 'demo');
  writeHome(filesUnder(path.join(source, 'demo')), home);
  fs.writeFileSync(path.join(work, 'events.txt'), 'key Enter\n+6 key F10\n+6 dump tm.json\nend\n');
  const run = spawnSync('/bin/sh', ['-c', shellWithToken, path.join(bin, 'zrngui')], {
    cwd: home, env: { ...process.env, ZRN_VIDEO: 'headless', ZRN_EVENTS: path.join(work, 'events.txt') },
  });
  assert.equal(run.status, 0, `the native run: ${run.stderr}`);
  const dump = JSON.parse(fs.readFileSync(path.join(home, 'tm.json'), 'latin1'));
  assert.equal(dump.mode, 'text');
  return dump.text_rows.map((row) => row.replace(/ +$/, '')).filter(Boolean);
}

const words = (page) => page.evaluate(() => Zrn.words);
async function wordsBecome(page, pattern) {
  try {
    await page.waitForFunction((source) => new RegExp(source).test(document.getElementById('screen-words').textContent),
      { timeout: 10000 }, pattern.source);
  } catch (error) {
    throw new Error(`the live region reads '${await words(page)}', not ${pattern}`);
  }
}
const homeFiles = (page) => page.evaluate(() => [...Zrn.playground.home().keys()].sort());

async function serious(page) {
  await page.evaluate(axeSource);
  const result = await page.evaluate(() => axe.run(document, { resultTypes: ['violations'] }));
  return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

const server = await serve({ '/': web + '/' });
await browserTest(server, [work], async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 900 });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  const asked = [];
  let answer = true;
  page.on('dialog', (dialog) => {
    asked.push(dialog.message());
    if (answer) dialog.accept();
    else dialog.dismiss();
  });
  await page.goto(`${server.base}/index.html`);
  await page.waitForFunction(() => Zrn.presents > 0, { timeout: 20000 });

  // The live region: the greeting's box, the active window, the task manager.
  await wordsBecome(page, /^Message: .+ Press any key to continue\.\.\.$/);
  await page.focus('#keys');
  await page.keyboard.press('Enter');
  await wordsBecome(page, /^Active window: Welcome$/);
  await page.keyboard.press('F10');
  const expected = nativeTaskManager();
  await page.waitForFunction((text) => Zrn.words === text, { timeout: 10000 }, expected.join('\n'))
    .catch(async () => assert.deepEqual((await words(page)).split('\n'), expected, 'the task manager in words'));
  await page.keyboard.press('Escape');
  await wordsBecome(page, /^Active window: /);
  console.log('PASS the live region: a message box, the active window, the task manager');

  assert.match(await page.$eval('#help', (e) => e.textContent), /Shift\+Tab.*leaves/);
  assert.deepEqual(await serious(page), [], 'axe on the desktop');
  await page.click('#editor-toggle');
  await page.waitForSelector('.cm-content');
  await page.waitForSelector('.cm-line');
  assert.deepEqual(await serious(page), [], 'axe with the editor open');
  console.log('PASS axe: nothing serious or critical, with and without the editor');

  // The pickers: a zip chosen replaces the home; a script chosen joins it.
  assert.equal(await page.$eval('#open-folder', (e) => e.hidden), false, 'a folder can be opened here');
  const zipFile = path.join(work, 'form.zip');
  fs.writeFileSync(zipFile, zip(form));
  const choose = async (files) => {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open-files')]);
    await chooser.accept(files);
  };
  const starts = await page.evaluate(() => Zrn.starts);
  await choose([zipFile]);
  await page.waitForFunction((n) => Zrn.starts > n, { timeout: 10000 }, starts);
  assert.deepEqual(await homeFiles(page), [...form.keys()].sort(), 'the zip chosen is the home');
  const script = path.join(work, 'extra.zsf');
  fs.writeFileSync(script, 'sub script_load\r\nend sub\r\n');
  await choose([script]);
  await page.waitForFunction(() => Zrn.playground.home().has('scripts/extra.zsf'), { timeout: 10000 });
  console.log('PASS the Open button\'s picker');

  // A link opened in this tab: its home comes, unasked while the home is as
  // it came... (the home is now the form's and the picked script: edited)
  await page.evaluate(() => Zrn.playground.settled());
  answer = false;
  await page.evaluate((text) => { location.hash = `home=${text}`; }, linkText(counter));
  await page.waitForFunction(() => location.hash === '', { timeout: 10000 });
  assert.equal(asked.length, 1, 'asked before an edited home is replaced');
  assert.ok((await homeFiles(page)).includes('scripts/extra.zsf'), 'the edited home kept when the visitor says no');
  answer = true;
  const before = await page.evaluate(() => Zrn.starts);
  await page.evaluate((text) => { location.hash = `home=${text}`; }, linkText(counter));
  await page.waitForFunction((n) => Zrn.starts > n, { timeout: 10000 }, before);
  assert.deepEqual(await homeFiles(page), [...counter.keys()].sort(), 'the link\'s home');
  assert.equal(asked.length, 2);
  // ...and a home as it came is replaced without a question.
  const again = await page.evaluate(() => Zrn.starts);
  await page.evaluate((text) => { location.hash = `home=${text}`; }, linkText(form));
  await page.waitForFunction((n) => Zrn.starts > n, { timeout: 10000 }, again);
  assert.deepEqual(await homeFiles(page), [...form.keys()].sort(), 'the second link\'s home');
  assert.equal(asked.length, 2, 'a home as it came is not asked about');
  assert.deepEqual(problems, [], 'errors in the page');
  console.log('PASS hashchange opens a link in a tab already on the page');

  // A tablet and a phone in landscape: nothing overflows, the bar and the
  // whole screen are in sight.
  for (const [name, viewport] of [
    ['tablet', { width: 1024, height: 768, isMobile: true, hasTouch: true, isLandscape: true, deviceScaleFactor: 2 }],
    ['phone in landscape', { width: 844, height: 390, isMobile: true, hasTouch: true, isLandscape: true, deviceScaleFactor: 3 }],
  ]) {
    const device = await browser.newPage();
    await device.setViewport(viewport);
    await device.goto(`${server.base}/index.html?${name.replace(/ /g, '-')}`);
    await device.waitForFunction(() => Zrn.presents > 0, { timeout: 20000 });
    await new Promise((resolve) => setTimeout(resolve, 300));
    const fit = await device.evaluate(() => {
      const inside = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return r.width > 0 && r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight + 0.5 && r.right <= innerWidth + 0.5;
      };
      return {
        overflow: document.documentElement.scrollHeight - innerHeight,
        wide: document.documentElement.scrollWidth - innerWidth,
        bar: inside('fullscreen') && inside('editor-toggle'), keys: inside('screen-keys'), screen: inside('screen'),
      };
    });
    assert.deepEqual(fit, { overflow: 0, wide: 0, bar: true, keys: true, screen: true }, name);
    await device.close();
  }
  console.log('PASS a tablet and a phone in landscape: the bar on screen');
});
