// SPDX-License-Identifier: MIT
// GUI.ASK in the page: a tap on the screen, which is Enter where nothing
// reads the pointer, does not answer the question; a key does.
// Usage: node ask.mjs BIN-DIR WEB-DIR SOURCE-DIR
import assert from 'node:assert/strict';
import path from 'node:path';
import { linkText } from './homes.mjs';
import { browserTest, serve } from './lib.mjs';

const [, web] = process.argv.slice(2).map((p) => path.resolve(p));
const home = new Map([
  ['scripts/shell/autorun.zsf',
    Buffer.from('sub script_load\r\nGUI.ASK sure, Really?\r\nGUI.MESSAGE Answer {sure}\r\nend sub\r\n', 'latin1')],
]);

async function wordsBecome(page, pattern) {
  try {
    await page.waitForFunction((source) => new RegExp(source).test(Zrn.words || ''), { timeout: 10000 },
      pattern.source);
  } catch (error) {
    throw new Error(`the live region reads '${await page.evaluate(() => Zrn.words)}', not ${pattern}`);
  }
}

const server = await serve({ '/': web + '/' });
await browserTest(server, [], async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 900, hasTouch: true });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${server.base}/index.html#home=${linkText(home)}`);
  const screen = await page.$('#screen');
  const box = await screen.boundingBox();
  const tap = () => page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  // The greeting reads no pointer: a tap there is Enter.
  await wordsBecome(page, /Zarno/);
  await tap();
  await wordsBecome(page, /Really\?/);
  // Longer than the second after which a tap becomes Enter.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await tap();
  await new Promise((resolve) => setTimeout(resolve, 1500));
  assert.match(await page.evaluate(() => Zrn.words), /Really\?/, 'a tap answered the question');
  await page.focus('#keys');
  await page.keyboard.press('n');
  await wordsBecome(page, /Answer 0/);
  assert.deepEqual(problems, [], 'errors in the page');
  console.log('PASS GUI.ASK: a tap does not answer it, N does');
});
