// SPDX-License-Identifier: MIT
// The editor's checker is zrncheck: over every home of the manual's
// examples, with two scripts made in the editor and not yet run beside its
// own (one LOADs the other and uses a variable only the other sets, and
// some mistakes), the page's findings for every script equal those of
// zrncheck run natively over the same files.
// Usage: node checker.mjs BIN-DIR WEB-DIR SOURCE-DIR
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { filesUnder, linkText, writeHome } from './homes.mjs';
import { browserTest, serve } from './lib.mjs';

const [bin, web, source] = process.argv.slice(2).map((p) => path.resolve(p));
const examples = path.join(source, 'docs/examples');
const bytes = (text) => Buffer.from(text, 'latin1');

// Made in the editor: probe.zsf LOADs probe2.zsf, which sets what probe.zsf uses.
function probes(home) {
  const own = [...home.keys()].find((p) => /^scripts\/[^/]+\.zsf$/i.test(p));
  return new Map([
    ['scripts/probe.zsf', bytes(['sub script_load', 'LOAD probe2.zsf', `LOAD ${own.slice(8)}`, 'LOAD missing.zsf',
      'GUI.MESSAGE %probed%||%nothere%', 'GUI.SETCONTRL 1', 'end sub', ''].join('\r\n'))],
    ['scripts/probe2.zsf', bytes(['sub script_load', 'SET probed, yes', 'end sub', ''].join('\r\n'))],
  ]);
}

// zrncheck's lines over HOME, by file: "LINE: severity: TEXT [NAME]", the
// bytes read as code page 437 (CP437 maps each byte to its character).
function nativeFindings(home, work, cp437) {
  fs.rmSync(work, { recursive: true, force: true });
  writeHome(home, work);
  const result = spawnSync(path.join(bin, 'zrncheck'), [], { cwd: work });
  assert.ok(result.status === 0 || result.status === 1, `zrncheck: ${result.stderr}`);
  const byFile = {};
  for (const line of [...result.stdout].map((b) => cp437[b]).join('').split('\n').filter(Boolean)) {
    const match = /^(scripts\/[^:]+):(\d+): (.*)$/.exec(line);
    assert.ok(match, `a zrncheck line: ${line}`);
    (byFile[match[1]] ||= []).push(`${match[2]}: ${match[3]}`);
  }
  return byFile;
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zrn-web-checker-'));
const server = await serve({ '/': web + '/' });
await browserTest(server, [work], async (browser) => {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('dialog', (dialog) => dialog.accept());
  let compared = 0;
  let cp437 = null;
  for (const name of fs.readdirSync(examples).sort()) {
    if (!fs.existsSync(path.join(examples, name, 'scripts'))) continue;
    const home = filesUnder(path.join(examples, name));
    await page.goto(`${server.base}/index.html?example=${name}#home=${linkText(home)}`);
    await page.waitForFunction(() => Zrn.presents > 0 && Zrn.playground.home(), { timeout: 20000 });
    cp437 ||= await page.evaluate(() => Array.from({ length: 256 }, (_, c) => String.fromCodePoint(Module._zrn_cp437_character(c))));
    const edited = new Map([...home, ...probes(home)]);
    const found = await page.evaluate((made) => {
      for (const [p, text] of made) Zrn.playground.home().set(p, Uint8Array.from(text, (c) => c.charCodeAt(0)));
      const byFile = {};
      for (const p of [...Zrn.playground.home().keys()].sort()) {
        if (!/\.zsf$/i.test(p) || !/^scripts\//.test(p)) continue;
        const lines = Zrn.playground.checkFile(p).map((f) => `${f.line}: ${f.severity}: ${f.text} [${f.name}]`);
        if (lines.length) byFile[p] = lines;
      }
      return byFile;
    }, [...probes(home)].map(([p, b]) => [p, b.toString('latin1')]));
    const native = nativeFindings(edited, path.join(work, name), cp437);
    assert.deepEqual(found, native, `${name}: the page's findings against zrncheck's`);
    assert.ok(native['scripts/probe.zsf'].some((l) => /\[unset-variable\]/.test(l)), `${name}: an unset variable found`);
    assert.ok(!native['scripts/probe.zsf'].some((l) => /probe2/.test(l)), `${name}: a LOAD of a script made in the editor`);
    ++compared;
  }
  assert.ok(compared >= 10, `homes compared: ${compared}`);
  assert.deepEqual(problems, [], 'errors in the page');
  console.log(`PASS the editor's findings equal zrncheck's over ${compared} homes of docs/examples`);
});
