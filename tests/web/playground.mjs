// SPDX-License-Identifier: MIT
// The playground beside the desktop, as an author uses it: a script edited
// in the editor, the checker's finding shown at its line, Run, the edit kept
// over a reload, the home shared as a link (the link's format read here on
// its own, the link replayed in a fresh profile to the same dump as a native
// run, an edited home not replaced unasked) and a .zip dropped on the page.
// Usage: node playground.mjs BIN-DIR WEB-DIR SOURCE-DIR
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { dropFiles, filesUnder, linkText, writeHome, zip } from './homes.mjs';
import { rgbaPng } from '../../tools/png.mjs';
import { canvasMatches, homeOutputs, launch, nativeShots, serve, shellWithToken } from './lib.mjs';

const [bin, web, source] = process.argv.slice(2).map((p) => path.resolve(p));

// An 8-bit RGBA PNG of WIDTH x HEIGHT whose pixel colours PIXEL(x, y) gives.
function png(width, height, pixel) {
  const rows = [];
  for (let y = 0; y < height; ++y) {
    rows.push(0);
    for (let x = 0; x < width; ++x) rows.push(...pixel(x, y));
  }
  return rgbaPng(width, height, Buffer.from(rows));
}

async function started(page) {
  await page.waitForFunction(() => Zrn.presents > 0, { timeout: 20000 });
}

// Enter on the desktop, after the splash of a start.
async function pastSplash(page) {
  await page.waitForFunction(() => Zrn.presents > 0 && document.getElementById('screen').height === 480,
    { timeout: 10000 });
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.focus('#keys');
  await page.keyboard.press('Enter');
}

async function editWelcome(page) {
  await page.click('#editor-toggle');
  await page.waitForSelector('.cm-content');
  await page.click('[data-path="scripts/welcome.zsf"]');
  await page.click('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('Home');
  await page.keyboard.up('Control');
  for (let k = 0; k < 3; ++k) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('End');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Home');
  await page.keyboard.up('Shift');
  await page.keyboard.type('GUI.SETWINDOW Edited, 60, 40, 330, 200');
  await page.keyboard.press('Enter');
  await page.keyboard.type('GUI.SETCONTRL 9');
}

// The line of each finding shown, and the lint panel's messages.
async function findings(page) {
  await page.waitForSelector('.cm-lintRange', { timeout: 5000 });
  const lines = await page.$$eval('.cm-line', (all) =>
    all.map((line, index) => (line.querySelector('.cm-lintRange') ? index + 1 : 0)).filter(Boolean));
  await page.click('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.down('Shift');
  await page.keyboard.press('KeyM');
  await page.keyboard.up('Shift');
  await page.keyboard.up('Control');
  await page.waitForSelector('.cm-panel-lint li', { timeout: 5000 });
  const messages = await page.$$eval('.cm-panel-lint li', (all) => all.map((li) => li.textContent));
  return { lines, messages };
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zrn-web-playground-'));
const server = await serve({ '/work/': work + '/', '/': web + '/' });
let status = 0;
const browsers = [];
try {
  // The homes: the demo with Welcome edited as the test edits it, and a
  // fixture zipped inside a folder of its own.
  // The demo as shipped: none of what a run of it may have left there.
  const demo = new Map([...filesUnder(path.join(source, 'demo'))]
    .filter(([name]) => !homeOutputs.includes(name.split('/')[0])));
  const edited = new Map(demo);
  edited.set('scripts/welcome.zsf', Buffer.from(demo.get('scripts/welcome.zsf').toString('latin1')
    .replace('GUI.SETWINDOW Welcome, 20, 20, 330, 200\n',
      'GUI.SETWINDOW Edited, 60, 40, 330, 200\nGUI.SETCONTRL 9\n'), 'latin1'));
  assert.notDeepEqual(edited.get('scripts/welcome.zsf'), demo.get('scripts/welcome.zsf'), 'the edit applies');
  const zipped = filesUnder(path.join(source, 'tests/web/fixtures/form'));
  const homes = { edited: path.join(work, 'edited'), zipped: path.join(work, 'zipped') };
  writeHome(edited, homes.edited);
  writeHome(zipped, homes.zipped);
  const shot = (home, name) => nativeShots(bin, home, [{ name, script: ['key Enter'] }],
    fs.mkdtempSync(path.join(work, 'run-')))[name];
  const shots = { edited: shot(homes.edited, 'edited'), zipped: shot(homes.zipped, 'zipped') };

  // Profile A: edit, check, run, reload.
  const first = await launch();
  browsers.push(first);
  let page = await first.newPage();
  await page.setViewport({ width: 1600, height: 1000 });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${server.base}/index.html`);
  await started(page);
  await editWelcome(page);
  const found = await findings(page);
  assert.deepEqual(found.lines, [5], 'the finding at its line');
  assert.match(found.messages.join('\n'), /GUI\.SETCONTRL.*GUI\.SETCONTROL/, 'the checker\'s message');
  console.log('PASS checker finding at its line');
  await page.click('#run');
  await pastSplash(page);
  assert.equal(await canvasMatches(page, shots.edited, [0, 0]), 0, 'Run: the edited home as natively');
  console.log('PASS edit and run');
  await new Promise((resolve) => setTimeout(resolve, 500));  // the home is kept
  await page.reload();
  await started(page);
  await pastSplash(page);
  assert.equal(await canvasMatches(page, shots.edited, [0, 0]), 0, 'the edit kept over a reload');
  console.log('PASS reload keeps the edit');

  // Share: the link as the page makes it, read here.
  await page.click('#share-home');
  await page.waitForFunction(() => document.getElementById('share-link').value !== '');
  const link = await page.$eval('#share-link', (e) => e.value);
  const text = /#home=([A-Za-z0-9_-]+)$/.exec(link);
  assert.ok(text, `the link has a base64url #home= without padding: ${link.slice(0, 80)}`);
  const object = JSON.parse(zlib.inflateRawSync(Buffer.from(text[1], 'base64url')).toString('utf8'));
  assert.deepEqual(Object.keys(object).sort(), [...edited.keys()].sort(), 'the paths in the link');
  for (const [name, bytes] of edited) assert.equal(object[name], bytes.toString('latin1'), name);
  console.log('PASS share link format');

  // An edited home is not replaced unasked: the visitor says no.
  const asked = [];
  page.on('dialog', (dialog) => {
    asked.push(dialog.message());
    dialog.dismiss();
  });
  await page.goto(`${server.base}/index.html?again#home=${linkText(zipped)}`);
  await started(page);
  await pastSplash(page);
  assert.equal(asked.length, 1, 'asked before the edited home is replaced');
  assert.equal(await canvasMatches(page, shots.edited, [0, 0]), 0, 'the edited home kept');
  assert.deepEqual(problems, [], 'errors in the page');
  console.log('PASS asks before replacing an edited home');

  // Profile B: the link replayed, against a native run over the same home.
  const events = ['key Enter', '+6 dump shared.json', 'end'];
  fs.writeFileSync(path.join(work, 'events.txt'), events.join('\n') + '\n');
  const native = spawnSync('/bin/sh', ['-c', shellWithToken, path.join(bin, 'zrngui')], {
    cwd: homes.edited, env: { ...process.env, ZRN_VIDEO: 'headless', ZRN_EVENTS: path.join(work, 'events.txt') },
  });
  assert.equal(native.status, 0, 'the native run');
  const second = await launch();
  browsers.push(second);
  page = await second.newPage();
  await page.goto(`${server.base}/index.html?events=/work/events.txt#home=${text[1]}`);
  await page.waitForFunction(() => document.title.startsWith('zrn: done'), { timeout: 60000 });
  const dump = await page.$eval('pre[data-dump="shared.json"]', (e) => e.textContent);
  const comparable = (t) => {
    const d = JSON.parse(t);
    delete d.home;
    return d;
  };
  assert.deepEqual(comparable(dump), comparable(fs.readFileSync(path.join(homes.edited, 'shared.json'), 'utf8')),
    'the shared home replayed as natively');
  console.log('PASS share link replayed in a fresh profile');

  // A zip dropped: its folder's home replaces the demo and runs.
  page = await second.newPage();
  await page.setViewport({ width: 1600, height: 1000 });
  await page.goto(`${server.base}/index.html`);
  await started(page);
  await dropFiles(page, [['form-home.zip', zip(new Map([...zipped].map(([p, b]) => [`form-home/${p}`, b])))]]);
  await page.waitForSelector('[data-path="scripts/form.zsf"]', { timeout: 5000 });
  assert.deepEqual(await page.$$eval('#files button', (all) => all.map((b) => b.dataset.path)),
    [...zipped.keys()].sort(), 'the zip\'s files, its folder left out');
  await pastSplash(page);
  assert.equal(await canvasMatches(page, shots.zipped, [0, 0]), 0, 'the dropped home runs');
  console.log('PASS zip dropped');

  // A PNG dropped becomes an icon, as zrnicon --fit makes it (the picture is
  // not 31 by 31), and the icon is shown as a picture.
  const picture = png(40, 20, (x, y) => (x < 4 ? [0, 0, 0, 0] : [x * 6, y * 12, 200 - x * 3, 255]));
  fs.writeFileSync(path.join(work, 'picture.png'), picture);
  const converted = spawnSync(path.join(bin, 'zrnicon'),
    ['--fit', path.join(work, 'picture.png'), path.join(work, 'picture.icn')]);
  assert.equal(converted.status, 0, `zrnicon: ${converted.stderr}`);
  await dropFiles(page, [['picture.png', picture]]);
  await page.waitForSelector('[data-path="icons/picture.icn"]', { timeout: 5000 });
  const icon = await page.evaluate(() => Array.from(Zrn.playground.home().get('icons/picture.icn')));
  assert.deepEqual(Buffer.from(icon), fs.readFileSync(path.join(work, 'picture.icn')), 'the icon as zrnicon makes it');
  await page.click('[data-path="icons/picture.icn"]');
  await page.waitForFunction(() => {
    const view = document.getElementById('icon-view');
    return !view.hidden && view.complete && view.naturalWidth === 31 && view.naturalHeight === 31;
  }, { timeout: 5000 });
  console.log('PASS a PNG dropped made into an icon, shown as a picture');
} catch (error) {
  console.log(`FAIL ${error.message}`);
  status = 1;
} finally {
  for (const browser of browsers) await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(status);
