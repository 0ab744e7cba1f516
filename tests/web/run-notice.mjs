// SPDX-License-Identifier: MIT
// RUN in the page: a program cannot run in a browser, so RUN says so under
// the screen and does nothing else: no unload sub, no restart, the sub goes
// on. An empty RUN does nothing at all, not even the notice.
// Usage: node run-notice.mjs BIN-DIR WEB-DIR SOURCE-DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, serve } from './lib.mjs';

const [, web] = process.argv.slice(2).map((p) => path.resolve(p));

const home = {
  'scripts/shell/autorun.zsf': 'sub script_load\r\nLOAD r.zsf\r\nend sub\r\n',
  'scripts/r.zsf': [
    'sub script_load',
    'GUI.SETWINDOW Runner, 100, 100, 300, 150',
    'GUI.SETCONTROL 1, BUTTON, Run, 10, 10, 80, 28',
    'GUI.SETCONTROL 2, BUTTON, Empty, 100, 10, 80, 28',
    'end sub',
    'sub control1_click',
    'RUN echo ran > ran.txt',
    'SET after, yes',
    'end sub',
    'sub control2_click',
    'RUN',
    'SET empty, yes',
    'end sub',
    'sub script_unload',
    'SET unloaded, yes',
    'end sub',
    '',
  ].join('\r\n'),
};

const cases = [
  {
    name: 'run', click: 1, variables: { AFTER: 'yes' },
    notice: 'This page cannot run programs, so RUN echo ran > ran.txt did nothing.',
  },
  { name: 'empty-run', click: 2, variables: { EMPTY: 'yes' }, notice: '' },
];

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zrn-web-run-'));
for (const [file, text] of Object.entries(home)) {
  fs.mkdirSync(path.dirname(path.join(work, 'home', file)), { recursive: true });
  fs.writeFileSync(path.join(work, 'home', file), text, 'latin1');
}
fs.writeFileSync(path.join(work, 'home', 'files.txt'), Object.keys(home).join('\n') + '\n');
const server = await serve({ '/cases/': work + '/', '/': web + '/' });
const browser = await launch();
let failed = 0;
try {
  for (const testCase of cases) {
    try {
      // The dump comes well after the click: had the shell ended, the page
      // would have ended with it (the script has no later start) and no dump.
      fs.writeFileSync(path.join(work, `${testCase.name}.txt`), ['key Enter', 'wait 3',
        `click control ${testCase.click}`, '+20 dump after.json', 'end', ''].join('\n'));
      const page = await browser.newPage();
      const problems = [];
      page.on('pageerror', (error) => problems.push(error.message));
      const query = new URLSearchParams({ events: `/cases/${testCase.name}.txt`, home: '/cases/home/' });
      await page.goto(`${server.base}/index.html?${query}`);
      await page.waitForFunction(() => document.title.startsWith('zrn: done'), { timeout: 120000 });
      const result = await page.evaluate(() => ({
        title: document.title,
        notice: document.getElementById('notice').textContent,
        dumps: [...document.querySelectorAll('pre[data-dump]')].map((p) => p.textContent),
      }));
      await page.close();
      assert.deepEqual(problems, [], 'errors in the page');
      assert.equal(result.title, 'zrn: done 0');
      assert.equal(result.notice, testCase.notice, 'the notice under the screen');
      assert.equal(result.dumps.length, 1, 'one dump');
      const dump = JSON.parse(result.dumps[0]);
      assert.equal(dump.mode, 'graphics');
      assert.equal(dump.active, 1);
      assert.deepEqual(dump.slots.filter((s) => s.slot <= 9 && s.file).map((s) => [s.slot, s.file, s.title]),
        [[1, 'SCRIPTS\\r.zsf', 'Runner']]);
      assert.deepEqual(dump.variables, testCase.variables, 'the variables (no unload sub ran)');
      console.log(`PASS run-notice ${testCase.name}`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL run-notice ${testCase.name}\n    ${String(error.message).split('\n').join('\n    ')}`);
    }
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
