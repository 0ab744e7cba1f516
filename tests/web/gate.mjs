// SPDX-License-Identifier: MIT
// Every hostile home refused at the one gate, with its entries named in a
// notice and the home before it kept: links and zips that inflate past the
// limits, a file and a folder of one name, paths too deep, too long or
// leaving the home, a zip that is no home, a damaged link, the editor's
// names; a home that cannot start going back to the last that started; a
// browser that will not keep the home, and a link too long to share.
// Usage: node gate.mjs BIN-DIR WEB-DIR SOURCE-DIR
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import path from 'node:path';
import { dropFiles, filesUnder, linkText, zip } from './homes.mjs';
import { browserTest, serve } from './lib.mjs';

const [, web, source] = process.argv.slice(2).map((p) => path.resolve(p));
const form = filesUnder(path.join(source, 'tests/web/fixtures/form'));
const MiB = 1024 * 1024;
const bytes = (text) => Buffer.from(text, 'latin1');
const deep = Array.from({ length: 2000 }, (_, n) => `d${n}`).join('/');

// Each hostile home: how it comes (link or zip), its entries, and what the
// notice must name, and the files kept beside the form's scripts.
const hostile = [
  { name: 'a file and a folder of one name', entries: [['a', bytes('x')], ['a/b', bytes('y')]],
    named: [/a \(a file where a folder/, /a\/b \(in a folder where a file/] },
  { name: 'a file past 4 MiB', entries: [['data/big.dat', Buffer.alloc(40 * MiB, 65)]], named: [/data\/big\.dat \(over 4 MiB\)/] },
  { name: 'past 16 MiB in all', entries: [1, 2, 3, 4, 5, 6].map((n) => [`data/part${n}.dat`, Buffer.alloc(3 * MiB, n)]),
    named: [/data\/part6\.dat \(past 16 MiB in all\)/], also: [1, 2, 3, 4, 5].map((n) => `data/part${n}.dat`) },
  { name: 'too deep', entries: [[`${deep}/x.zsf`, bytes('x')], ['a/b/c/d/e/f/g/h/i.zsf', bytes('x')]],
    named: [/d0\/d1\/d2.*\(over 255 characters\)/, /a\/b\/c\/d\/e\/f\/g\/h\/i\.zsf \(over 8 levels\)/] },
  { name: 'leaving the home', entries: [['../evil.zsf', bytes('x')], ['/etc/evil.zsf', bytes('x')], ['scripts//x.zsf', bytes('x')],
    ['cache/RUN.DAT', bytes('x')]],
    named: [/\.\.\/evil\.zsf \(a "\.\." part\)/, /\/etc\/evil\.zsf \(an absolute path\)/, /scripts\/\/x\.zsf \(an empty part\)/,
      /cache\/RUN\.DAT \(in the shell's own folder\)/] },
];

const homeFiles = (page) => page.evaluate(() => [...Zrn.playground.home().keys()].sort());
const notice = (page) => page.$eval('#notice', (e) => e.textContent);
async function shellStarts(page, starts) {
  await page.waitForFunction((n) => Zrn.presents > 0 && (Zrn.starts || 0) >= n, { timeout: 20000 }, starts);
}

const server = await serve({ '/': web + '/' });
await browserTest(server, [], async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1600, height: 1000 });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  let answer = null;
  page.on('dialog', (dialog) => (answer === null ? dialog.accept() : dialog.accept(answer)));
  await page.goto(`${server.base}/index.html`);
  await shellStarts(page, 1);

  for (const { name, entries, named, also = [] } of hostile) {
    const whole = [...form, ...entries];
    const kept = [...form.keys(), ...also].sort();
    // As a link: the home opens with the good files, the notice names the rest.
    const started = Date.now();
    await page.goto(`${server.base}/index.html?link=${encodeURIComponent(name)}#home=${linkText(new Map(whole))}`);
    await page.waitForFunction(() => Zrn.playground && Zrn.playground.home() && Zrn.presents > 0, { timeout: 20000 });
    assert.ok(Date.now() - started < 15000, `${name}: the link opened in ${Date.now() - started} ms`);
    for (const pattern of named) assert.match(await notice(page), pattern, `${name}: the link's notice: ${await notice(page)}`);
    assert.deepEqual(await homeFiles(page), kept, `${name}: the link's files`);
    // As a zip dropped on the page, deflated.
    await page.evaluate(() => Zrn.notice(''));
    await dropFiles(page, [['home.zip', zip(whole, { deflate: true })]]);
    await page.waitForFunction(() => document.getElementById('notice').textContent !== '', { timeout: 20000 });
    for (const pattern of named) assert.match(await notice(page), pattern, `${name}: the zip's notice`);
    assert.deepEqual(await homeFiles(page), kept, `${name}: the zip's files`);
    await page.evaluate(() => Zrn.playground.settled());
    console.log(`PASS refused, link and zip: ${name}`);
  }
  assert.ok(await page.evaluate(() => performance.memory === undefined ||
    performance.memory.usedJSHeapSize < 400 * 1024 * 1024), 'the heap stays small');

  // A zip with no autorun script is refused whole, not swapped in.
  await page.evaluate(() => Zrn.notice(''));
  await dropFiles(page, [['scripts.zip', zip([['scripts/one.zsf', bytes('sub script_load\r\nend sub\r\n')]])]]);
  await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
  assert.match(await notice(page), /scripts\.zip \(no scripts\/shell\/autorun\.zsf: not a home\)/);
  assert.deepEqual(await homeFiles(page), [...form.keys()].sort(), 'the home before it kept');
  console.log('PASS a zip that is no home refused');

  // A damaged link says so, and the home before it stays.
  const good = linkText(form);
  for (const text of [good.slice(0, good.length - 6), `${good.slice(0, 10)}!!${good.slice(12)}`, 'AAAA']) {
    await page.goto(`${server.base}/index.html?damaged#home=${text}`);
    await page.waitForFunction(() => Zrn.presents > 0, { timeout: 20000 });
    assert.match(await notice(page), /The link's home cannot be opened: the link is damaged/, text);
    assert.doesNotMatch(await notice(page), /fetch/i);
    assert.deepEqual(await homeFiles(page), [...form.keys()].sort(), 'the home before a damaged link');
  }
  console.log('PASS a damaged link named as damaged');

  // The editor's names: a file where a folder is, a folder where a file is.
  if (await page.$eval('#editor', (e) => e.hidden)) await page.click('#editor-toggle');
  await page.waitForSelector('.cm-content');
  for (const [name, reason] of [['scripts/form.zsf/x.zsf', /scripts\/form\.zsf is a file/],
    ['scripts', /a folder of that name is there/], ['../x.zsf', /a "\.\." part/]]) {
    answer = name;
    await page.click('#new-file');
    await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
    assert.match(await notice(page), reason, name);
    await page.evaluate(() => Zrn.notice(''));
  }
  answer = null;
  assert.deepEqual(await homeFiles(page), [...form.keys()].sort(), 'the editor added nothing');
  console.log('PASS the editor\'s names through the gate');

  // A home that cannot be written goes back to the last one that started,
  // which is the one kept over a reload.
  const starts = await page.evaluate(() => Zrn.starts);
  await page.evaluate(() => {
    Zrn.playground.home().set('scripts/form.zsf/x.zsf', new Uint8Array([1]));
    Zrn.restart();
  });
  await shellStarts(page, starts + 1);
  assert.match(await notice(page), /This home cannot start \(.+\); the last home that started is back/);
  assert.deepEqual(await homeFiles(page), [...form.keys()].sort(), 'the last home that started');
  await new Promise((resolve) => setTimeout(resolve, 500));
  await page.reload();
  await shellStarts(page, 1);
  assert.deepEqual(await homeFiles(page), [...form.keys()].sort(), 'kept over a reload');
  console.log('PASS a home that cannot start: the last that started is back');

  // A link over 2 MiB is not made: incompressible bytes, 3 MiB of them.
  await dropFiles(page, [['noise.zsf', crypto.randomBytes(3 * MiB)]]);
  await page.waitForFunction(() => Zrn.playground.home().has('scripts/noise.zsf'), { timeout: 20000 });
  await page.click('#share-home');
  await page.waitForFunction(() => /over the 2 MiB a link may hold/.test(document.getElementById('notice').textContent),
    { timeout: 20000 });
  assert.equal(await page.$eval('#share-link', (e) => e.hidden), true, 'no link shown');
  console.log('PASS Share refuses a link over 2 MiB');
  assert.deepEqual(problems, [], 'errors in the page');

  // A browser whose storage is full: said, once.
  const full = await browser.newPage();
  full.on('dialog', (dialog) => dialog.accept());
  await full.evaluateOnNewDocument(() => {
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  });
  await full.goto(`${server.base}/index.html?full#home=${linkText(form)}`);
  await full.waitForFunction(() => /would not keep this home \(its storage is full\)/.test(
    document.getElementById('notice').textContent), { timeout: 20000 });
  console.log('PASS a full storage said');
});
