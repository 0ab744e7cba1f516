// SPDX-License-Identifier: MIT
// The design view through the real page: opened by ?design=, a control
// dragged, one resized, the window moved, a number typed into the panel, a
// control added from the palette and deleted, each time the script's text
// checked to have changed in exactly those numbers; the checker's overlap
// and a caption longer than its button shown on the design; Undo; then Run
// against a native run of the edited script; the Design button; a number
// the script computes, not draggable; a start that waits for a key. The line rewriting on its own over a table of lines.
// Usage: node design.mjs BIN-DIR WEB-DIR SOURCE-DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { canvasMatches, launch, nativeShots, serve } from './lib.mjs';

const [bin, web, source] = process.argv.slice(2).map((p) => path.resolve(p));
const scriptPath = 'scripts/welcome.zsf';

// The designed script as the page holds it (its bytes as Latin-1 text).
const scriptText = (page) => page.evaluate((p) =>
  String.fromCharCode(...Zrn.playground.home().get(p)), scriptPath);

// Waits until the design view shows a design start at least AFTER, and the
// outlines of COUNT controls.
async function designShown(page, after, count) {
  await page.waitForFunction((a, c) => {
    const view = document.getElementById('design-view');
    return view && !view.hidden && Number(view.dataset.starts || 0) > a &&
      view.querySelectorAll('.design-control').length === c;
  }, { timeout: 15000 }, after, count);
  return page.$eval('#design-view', (v) => Number(v.dataset.starts));
}

async function centreOf(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}

async function dragBy(page, selector, dx, dy) {
  const [x, y] = await centreOf(page, selector);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + dx / 2, y + dy / 2, { steps: 3 });
  await page.mouse.move(x + dx, y + dy, { steps: 3 });
  await page.mouse.up();
}

// TEXT with each [before, after] line replaced, every one found exactly once.
function edited(text, replacements) {
  let result = text;
  for (const [before, after] of replacements) {
    assert.equal(result.split(before).length, 2, `once in the script: ${before}`);
    result = result.replace(before, after);
  }
  return result;
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zrn-web-design-'));
const server = await serve({
  '/source/': path.join(source, 'page/playground') + '/', '/work/': work + '/', '/': web + '/',
});
let status = 0;
let browser = null;
try {
  browser = await launch();
  const page = await browser.newPage();
  await page.setViewport({ width: 1600, height: 1000 });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  const dialogs = [];
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    dialog.accept();
  });

  // The rewriting of lines on its own: the module itself, with the
  // program's own cut of a line.
  const cases = await page.goto(`${server.base}/index.html`).then(() =>
    page.waitForFunction(() => typeof Module !== 'undefined' && Module._zrn_statement_arguments, { timeout: 20000 }))
    .then(() => page.evaluate(async (base) => {
      const lines = await import(`${base}/source/designlines.js`);
      const parse = (line) => {
        const bytes = Array.from(line, (c) => c.charCodeAt(0));
        const at = Module._malloc(bytes.length + 1);
        HEAPU8.set(bytes, at);
        const result = JSON.parse(UTF8ToString(Module._zrn_statement_arguments(at, bytes.length)));
        Module._free(at);
        return result;
      };
      const table = [
        ['GUI.SETCONTROL 3, BUTTON, Hello, 10, 75, 70, 28', [[3, 32], [4, 84]]],
        ['  GUI.SETCONTROL 3,BUTTON,  "Hi, you",10 ,  75,70,28  ', [[3, 12], [4, 80]]],
        ['GUI.SETWINDOW\tMy window, 20,\t20, 330, 200', [[1, -4], [4, 150]]],
        ['GUI.SETCONTROL 1, LABEL, "He said, \'\'hi\'\'", 5, 6, 7, 8', [[4, 9]]],
        ['GUI.SETCONTROL 1, LABEL, Plain, 5, 6, 7, 8', [[2, 'a, "b"']]],
        ['GUI.SETCONTROL 1, LABEL, "Quoted", 5, 6, 7, 8', [[2, 'New']]],
      ];
      const rewritten = table.map(([line, changes]) => lines.rewriteLine(line, parse(line), new Map(changes), parse));
      const lock = (line, field, position, value) => lines.numberLock({ index: 0, parsed: parse(line) }, field, position, value);
      return {
        rewritten,
        locks: [
          lock('GUI.SETCONTROL 1, BUTTON, A, %x%, 5, 6, 7', 'left', 3, 0),
          lock('GUI.SETCONTROL 1, BUTTON, A, &H10, 5, 6, 7', 'left', 3, 16),
          lock('GUI.SETCONTROL 1, BUTTON, "A, 4, 5, 6, 7', 'left', 3, 0),
          lock('GUI.SETCONTROL 1, BUTTON, A, 4, 5, 6', 'height', 6, 0),
          lock('GUI.SETWINDOW W, 10, 10, 100, 100', 'left', 1, 270),
          lock('GUI.SETCONTROL 1, BUTTON, A, 4, 5, 6, 7', 'left', 3, 4),
          lock('GUI.SETCONTROL 1, BUTTON, A, 4, {y}, 6, 7', 'top', 4, 0),
        ],
      };
    }, server.base));
  assert.deepEqual(cases.rewritten, [
    'GUI.SETCONTROL 3, BUTTON, Hello, 32, 84, 70, 28',
    '  GUI.SETCONTROL 3,BUTTON,  "Hi, you",12 ,  80,70,28  ',
    'GUI.SETWINDOW\tMy window, -4,\t20, 330, 150',
    'GUI.SETCONTROL 1, LABEL, "He said, \'\'hi\'\'", 5, 9, 7, 8',
    'GUI.SETCONTROL 1, LABEL, "a, \'\'b\'\'", 5, 6, 7, 8',
    'GUI.SETCONTROL 1, LABEL, "New", 5, 6, 7, 8',
  ], 'lines rewritten in exactly their numbers');
  assert.match(cases.locks[0], /%x%.*known only when the script runs/, 'a placeholder');
  assert.match(cases.locks[1], /not as a plain number/, 'a number written in hex');
  assert.match(cases.locks[2], /cannot be cut/, 'an unclosed quote');
  assert.match(cases.locks[3], /gives no height/, 'a number the line lacks');
  assert.match(cases.locks[4], /another statement sets it/, 'the shell holds another value');
  assert.equal(cases.locks[5], '', 'a plain number can be rewritten');
  assert.match(cases.locks[6], /'\{y\}', known only when the script runs/, 'a safe value');
  console.log('PASS lines rewritten exactly, and why a line cannot be');

  // ?design= opens the page in the design view of that script.
  await page.goto(`${server.base}/index.html?design=${scriptPath}`);
  let starts = await designShown(page, 0, 7);
  assert.equal(await page.$eval('[data-path="scripts/welcome.zsf"]', (b) => b.getAttribute('aria-current')), 'true',
    'the editor shows the designed script');
  assert.equal(await page.$eval('#design-control', (s) => s.value), 'window', 'the window selected first');
  const original = await scriptText(page);
  console.log('PASS ?design= opens the design view');

  // Each change: the text as expected, the design started again on it.
  let expected = original;
  const changedTo = async (replacements, what) => {
    expected = edited(expected, replacements);
    await page.waitForFunction((p, want) => String.fromCharCode(...Zrn.playground.home().get(p)) === want,
      { timeout: 5000 }, scriptPath, expected).catch(() => {});
    assert.equal(await scriptText(page), expected, what);
    assert.equal(await page.evaluate(() => Zrn.playground.editorText()), expected.replace(/\r\n/g, '\n'),
      `${what}: the editor shows it`);
  };

  // A control dragged: 21 and 9 pixels at the desktop's scale snap to 22 and 10.
  const scale = await page.$eval('#screen', (c) => c.offsetWidth / 640);
  await dragBy(page, '.design-control[data-target="3"]', 21 * scale, 9 * scale);
  await changedTo([['Hello, 10, 75, 70, 28', 'Hello, 32, 84, 70, 28']], 'a control dragged');
  starts = await designShown(page, starts, 7);
  assert.equal(await page.$eval('#design-control', (s) => s.value), '3', 'the dragged control selected');
  assert.equal(await page.$eval('#design-left', (i) => i.value), '32', 'the panel shows its new place');
  console.log('PASS a control dragged');

  // Resized by its corner, with Shift: no snapping.
  await page.keyboard.down('Shift');
  await dragBy(page, '.design-control[data-target="4"] .design-corner', 11 * scale, 5 * scale);
  await page.keyboard.up('Shift');
  await changedTo([['About, 90, 75, 70, 28', 'About, 90, 75, 81, 33']], 'a control resized');
  starts = await designShown(page, starts, 7);
  assert.equal(await page.$$eval('.design-control[data-target="2"] .design-corner', (c) => c.length), 0,
    'an icon has no corner to resize');
  console.log('PASS a control resized');

  // The window moved by its title band.
  await dragBy(page, '.design-title', 40 * scale, 30 * scale);
  await changedTo([['Welcome, 20, 20, 330, 200', 'Welcome, 60, 50, 330, 200']], 'the window moved');
  starts = await designShown(page, starts, 7);
  await dragBy(page, '.design-window > .design-corner', 20 * scale, 10 * scale);
  await changedTo([['Welcome, 60, 50, 330, 200', 'Welcome, 60, 50, 350, 210']], 'the window resized');
  starts = await designShown(page, starts, 7);
  console.log('PASS the window moved and resized');

  // A number typed into the panel, taken on Enter; an arrow key moves by 1.
  await page.select('#design-control', '6');
  await page.click('#design-left', { clickCount: 3 });
  await page.keyboard.type('262');
  await page.keyboard.press('Enter');
  await changedTo([['Quit, 250, 75, 56, 28', 'Quit, 262, 75, 56, 28']], 'a number typed into the panel');
  starts = await designShown(page, starts, 7);
  await page.focus('#design-view');
  await page.keyboard.press('ArrowDown');
  await changedTo([['Quit, 262, 75, 56, 28', 'Quit, 262, 76, 56, 28']], 'an arrow key');
  starts = await designShown(page, starts, 7);
  console.log('PASS a number typed into the panel, an arrow key');

  // A caption typed into Text, longer than its button: the checker's finding on it.
  await page.click('#design-text', { clickCount: 3 });
  await page.keyboard.type('Quit now');
  await page.click('#design-top');  // the field loses the focus
  await changedTo([['Quit, 262, 76, 56, 28', 'Quit now, 262, 76, 56, 28']], 'a text typed into the panel');
  starts = await designShown(page, starts, 7);
  assert.match(await page.$eval('.design-control[data-target="6"]', (e) => e.dataset.finding || ''), /long-text/,
    'a caption wider than its button marked');
  await page.click('#design-undo');
  expected = edited(expected, [['Quit now, 262, 76, 56, 28', 'Quit, 262, 76, 56, 28']]);
  await page.waitForFunction((p, want) => String.fromCharCode(...Zrn.playground.home().get(p)) === want,
    { timeout: 5000 }, scriptPath, expected);
  starts = await designShown(page, starts, 7);
  console.log('PASS a text typed into the panel, its finding shown');

  // Undo in the panel takes the last change back.
  await page.click('#design-undo');
  expected = edited(expected, [['Quit, 262, 76, 56, 28', 'Quit, 262, 75, 56, 28']]);
  await page.waitForFunction((p, want) => String.fromCharCode(...Zrn.playground.home().get(p)) === want,
    { timeout: 5000 }, scriptPath, expected);
  starts = await designShown(page, starts, 7);
  console.log('PASS undo');

  // An overlap made by dragging: the checker's finding shows on the design.
  await dragBy(page, '.design-control[data-target="5"]', -60 * scale, 0);
  await changedTo([['Restart, 170, 75, 70, 28', 'Restart, 110, 75, 70, 28']], 'dragged onto another');
  starts = await designShown(page, starts, 7);
  const finding = await page.$eval('.design-control[data-target="5"]', (e) => [e.dataset.finding, e.title]);
  assert.match(finding[0] || '', /overlap/, 'the overlap marked on the control');
  assert.match(finding[1], /button 5 overlaps button 4/, 'the checker\'s text on the control');
  assert.match(await page.$eval('#design-findings', (e) => e.textContent), /line 9: button 5 overlaps/,
    'the finding listed in the panel');
  await page.click('#design-undo');
  expected = edited(expected, [['Restart, 110, 75, 70, 28', 'Restart, 170, 75, 70, 28']]);
  await page.waitForFunction((p, want) => String.fromCharCode(...Zrn.playground.home().get(p)) === want,
    { timeout: 5000 }, scriptPath, expected);
  starts = await designShown(page, starts, 7);
  console.log('PASS an overlap made by dragging shown on the design');

  // A button dragged from the palette onto the window: control 8, where it is dropped.
  const client = await page.$eval('.design-window', (e) => e.getBoundingClientRect().toJSON());
  const [bx, by] = await centreOf(page, '#design-palette [data-kind="BUTTON"]');
  await page.mouse.move(bx, by);
  await page.mouse.down();
  await page.mouse.move(client.x + (7 + 200.25) * scale, client.y + (25 + 140.25) * scale, { steps: 8 });
  await page.mouse.up();
  await changedTo([['GUI.SETCONTROL 7, LABEL, "", 10, 120, 300, 40\n',
    'GUI.SETCONTROL 7, LABEL, "", 10, 120, 300, 40\nGUI.SETCONTROL 8, BUTTON, Button, 200, 140, 70, 28\n']],
  'a button added from the palette');
  starts = await designShown(page, starts, 8);
  console.log('PASS a control added from the palette');

  // Deleted: control 8 without asking; control 3, which has a sub, after asking.
  await page.select('#design-control', '8');
  await page.click('#design-delete');
  await changedTo([['GUI.SETCONTROL 8, BUTTON, Button, 200, 140, 70, 28\n', '']], 'a control deleted');
  starts = await designShown(page, starts, 7);
  assert.deepEqual(dialogs, [], 'no question for a control without a sub');
  await page.select('#design-control', '3');
  await page.click('#design-delete');
  await changedTo([['GUI.SETCONTROL 3, BUTTON, Hello, 32, 84, 70, 28\n', '']], 'a control with a sub deleted');
  assert.equal(dialogs.length, 1, 'asked');
  assert.match(dialogs[0], /control3_click/, 'the question names the sub');
  starts = await designShown(page, starts, 6);
  console.log('PASS controls deleted');

  // Done, then Run: the window as designed, as a native run of the edited script shows it.
  await page.click('#design-done');
  assert.equal(await page.$eval('#design-view', (v) => v.hidden), true, 'the design view closed');
  await page.click('#run');
  const home = path.join(work, 'home');
  fs.cpSync(path.join(source, 'demo'), home, { recursive: true });
  fs.writeFileSync(path.join(home, scriptPath), Buffer.from(expected, 'latin1'));
  const shot = nativeShots(bin, home, [{ name: 'designed', script: ['key Enter'] }], work).designed;
  await page.waitForFunction(() => Zrn.presents > 0 && document.getElementById('screen').height === 480);
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.focus('#keys');
  await page.keyboard.press('Enter');
  assert.equal(await canvasMatches(page, shot, [0, 0]), 0, 'Run shows the designed window as natively');
  assert.deepEqual(problems, [], 'errors in the page');
  console.log('PASS Done, then Run shows the window as designed');

  // The Design button opens the view of the script open in the editor.
  await page.click('#design');
  await designShown(page, starts, 6);
  assert.equal(await page.$eval('#design', (b) => b.getAttribute('aria-pressed')), 'true', 'Design pressed');
  console.log('PASS the Design button');

  // A number the script computes, typed in the editor: shown, not draggable, and why.
  const before = await scriptText(page);
  await page.click('.cm-content');
  await page.evaluate(() => {
    const line = [...document.querySelectorAll('.cm-line')].find((l) => l.textContent.startsWith('GUI.SETCONTROL 6,'));
    window.getSelection().selectAllChildren(line);
  });
  await page.keyboard.type('GUI.SETCONTROL 6, BUTTON, Quit, {x}, 75, 56, 28');
  starts = await designShown(page, starts, 6);
  const locked = await page.$eval('.design-control[data-target="6"]', (e) => [e.className, e.title]);
  assert.match(locked[0], /locked/, 'marked as not draggable');
  assert.match(locked[1], /not draggable: line 9 gives its left as '\{x\}', known only when the script runs/, 'why');
  const computedText = await scriptText(page);
  assert.notEqual(computedText, before, 'the edit in the editor');
  await dragBy(page, '.design-control[data-target="6"]', 30 * scale, 0);
  await page.select('#design-control', '6');
  assert.match(await page.$eval('#design-note', (e) => e.textContent), /known only when the script runs/, 'the panel says why');
  assert.equal(await page.$eval('#design-left', (e) => e.readOnly), true, 'its Left cannot be typed into');
  assert.equal(await scriptText(page), computedText, 'a drag changes nothing');
  await page.click('#design-done');
  assert.deepEqual(problems, [], 'errors in the page');
  console.log('PASS a computed number shown, not draggable, and why');

  // A window whose start waits for a key: the screen takes input until it comes up.
  const waiting = path.join(work, 'waiting');
  const files = {
    'scripts/shell/autorun.zsf': 'sub script_load\r\nend sub\r\n',
    'scripts/box.zsf': 'sub script_load\r\nGUI.MESSAGE Hello\r\nGUI.SETWINDOW Box, 10, 10, 200, 100\r\n' +
      'GUI.SETCONTROL 1, BUTTON, OK, 10, 10, 60, 24\r\nend sub\r\nsub control1_click\r\nend sub\r\n',
  };
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(waiting, name)), { recursive: true });
    fs.writeFileSync(path.join(waiting, name), text);
  }
  fs.writeFileSync(path.join(waiting, 'files.txt'), Object.keys(files).join('\n') + '\n');
  await page.goto(`${server.base}/index.html?home=/work/waiting/&design=scripts/box.zsf`);
  await page.waitForFunction(() => {
    const view = document.getElementById('design-view');
    return view && view.classList.contains('waiting') && /press a key/.test(document.getElementById('design-note').textContent);
  }, { timeout: 15000 });
  await page.keyboard.press('Enter');
  await designShown(page, 0, 1);
  assert.equal(await page.$eval('#design-view', (v) => v.classList.contains('waiting')), false, 'the view takes input again');
  assert.deepEqual(problems, [], 'errors in the page');
  console.log('PASS a start that waits for a key');
} catch (error) {
  console.log(`FAIL ${error.stack}`);
  status = 1;
} finally {
  if (browser) await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(status);
