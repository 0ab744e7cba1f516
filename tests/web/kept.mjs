// SPDX-License-Identifier: MIT
// What the shell writes into the home is kept as a disk keeps it: the store
// across GUI.RELOAD, Run and a reload of the page, a shared home's store as
// the starting one, and Reset clearing it.
// Usage: node kept.mjs BIN-DIR WEB-DIR SOURCE-DIR
import assert from 'node:assert/strict';
import path from 'node:path';
import { filesUnder, linkText } from './homes.mjs';
import { browserTest, serve } from './lib.mjs';

const [, web, source] = process.argv.slice(2).map((p) => path.resolve(p));

// The counter's autorun counts its starts in the store (N, and B beside it,
// so that each start renames the store twice) and starts again at once
// until N is 3.
const counter = filesUnder(path.join(source, 'tests/web/fixtures/counter'));

// The store as the page's file system has it, and as the visitor's home
// (what IndexedDB keeps) has it, once both say N=WANTED.
async function storeReaches(page, wanted) {
  const read = () => {
    const text = (bytes) => (bytes ? String.fromCharCode(...bytes) : '');
    let disk = '';
    try {
      disk = text(FS.readFile('/home/page/data/store.dat'));
    } catch (error) {
      // Not written yet.
    }
    return { disk, home: text(Zrn.playground.home() && Zrn.playground.home().get('data/store.dat')) };
  };
  const expected = `B=${wanted}\r\nN=${wanted}\r\n`;
  // Each start's greeting waits for a key before the autorun runs.
  for (let tries = 0; tries < 60; ++tries) {
    const now = await page.evaluate(read);
    if (now.disk === expected && now.home === expected) return;
    if (await page.evaluate(() => Zrn.presents > 0)) {
      await page.focus('#keys');
      await page.keyboard.press('Enter');
    }
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  throw new Error(`the store did not reach N=${wanted}: ${JSON.stringify(await page.evaluate(read))}`);
}

const server = await serve({ '/': web + '/' });
await browserTest(server, [], async (browser) => {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${server.base}/index.html#home=${linkText(counter)}`);
  await storeReaches(page, 3);
  console.log('PASS the store across GUI.RELOAD');

  await page.evaluate(() => Zrn.restart());
  await storeReaches(page, 4);
  console.log('PASS the store across Run');

  await new Promise((resolve) => setTimeout(resolve, 500));  // the home is kept
  await page.reload();
  await storeReaches(page, 5);
  assert.equal(await page.evaluate(() => location.hash), '', 'the link is taken once');
  console.log('PASS the store across a reload');

  // A shared home's store is where its shell starts.
  const shared = new Map(counter);
  shared.set('data/store.dat', Buffer.from('N=41\r\nB=41\r\n', 'latin1'));
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto(`${server.base}/index.html?shared#home=${linkText(shared)}`);
  await storeReaches(page, 42);
  console.log('PASS a shared home\'s store is the starting store');

  await page.click('#editor-toggle');
  await page.click('#reset-home');
  await page.waitForFunction(() => !Zrn.playground.home().has('data/store.dat') &&
    !FS.analyzePath('/home/page/data/store.dat').exists &&
    Zrn.playground.home().has('scripts/welcome.zsf'), { timeout: 10000 });
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(await page.evaluate(() => Zrn.playground.home().has('data/store.dat')), false,
    'the store stays gone after Reset');
  assert.deepEqual(problems, [], 'errors in the page');
  console.log('PASS Reset clears the store');
});
