// SPDX-License-Identifier: MIT
// The page as visitors use it, through the DevTools protocol: touch (a tap
// on the greeting, a drag, a cancelled drag, a tap as a click), text from an
// input method and from paste (code page 437, a missing character noticed,
// more than the type-ahead buffer holds), the on-screen keys and the text
// screen's whole-multiple 8-pixel cells, each checked on the canvas against a
// native run; the browser's own keys left to it, the buttons reached from the
// keyboard, the on-screen Esc where the keyboard lock is refused; a phone's
// screen, with the editor as a second view; a missing file named.
// Usage: node visitor.mjs BIN-DIR WEB-DIR SOURCE-DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { browserTest, canvasMatches, nativeShots, serve } from './lib.mjs';

const [bin, web, source] = process.argv.slice(2).map((p) => path.resolve(p));

// A touch moved along POINTS and then cancelled (as when the browser takes
// the gesture over), through one protocol session from start to end.
async function cancelledTouch(page, points) {
  const session = await page.createCDPSession();
  const touch = ([x, y]) => ({ touchPoints: [{ x, y, id: 1 }] });
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', ...touch(points[0]) });
  for (const point of points.slice(1))
    await session.send('Input.dispatchTouchEvent', { type: 'touchMove', ...touch(point) });
  await session.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
}

async function paste(page, text) {
  await page.evaluate((t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    document.getElementById('keys').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// Each step as the visitor does it and as an event script says it; the
// pointer is where the driver's arrow stands after it (left out of the comparison).
const steps = [
  { name: 'splash', script: [], act: async () => {}, pointer: [0, 0] },
  {
    // The greeting takes no pointer: a tap there is Enter.
    name: 'tapped', script: ['key Enter'], pointer: [320, 240],
    act: (p, at) => p.touchscreen.tap(...at(320, 240)),
  },
  {
    name: 'dragged', script: ['drag 150 250 210 290'], pointer: [210, 290],
    act: async (p, at) => {
      await p.touchscreen.touchStart(...at(150, 250));
      for (let k = 1; k <= 4; ++k) await p.touchscreen.touchMove(...at(150 + 15 * k, 250 + 10 * k));
      await p.touchscreen.touchEnd();
    },
  },
  {
    // A cancelled touch releases the button where it was: the window is
    // dropped there, and the next tap is a plain click (on Notes' title).
    name: 'cancelled', script: ['move 200 290', 'down', 'move 260 330', 'up', 'click 400 120'],
    pointer: [400, 120],
    act: async (p, at) => {
      await cancelledTouch(p, [at(200, 290), at(220, 303), at(240, 316), at(260, 330)]);
      await new Promise((resolve) => setTimeout(resolve, 200));
      await p.touchscreen.tap(...at(400, 120));
    },
  },
  {
    // ü composed by an input method, then a paste longer than the type-ahead
    // buffer: ñ and ß in code page 437 (164, 225), € dropped; then ! as an
    // on-screen keyboard sends it (input, no key event).
    name: 'text', pointer: [400, 195],
    script: ['click 400 195', 'key code 129', 'key code 164', 'type  Gr', 'key code 129',
      'key code 225', 'type e, 0123456789abcdefgh', 'key !', 'key Enter'],
    act: async (p, at) => {
      await p.touchscreen.tap(...at(400, 195));
      await new Promise((resolve) => setTimeout(resolve, 200));
      const session = await p.createCDPSession();
      await session.send('Input.imeSetComposition', { text: 'u', selectionStart: 1, selectionEnd: 1 });
      await session.send('Input.imeSetComposition', { text: '\u00fc', selectionStart: 1, selectionEnd: 1 });
      await session.send('Input.insertText', { text: '\u00fc' });
      await paste(p, '\u00f1\u20ac Gr\u00fc\u00dfe, 0123456789abcdefgh');
      await new Promise((resolve) => setTimeout(resolve, 500));
      await session.send('Input.insertText', { text: '!' });
      await p.keyboard.press('Enter');
    },
  },
  {
    name: 'task-manager', script: ['key F10'], pointer: [400, 195],
    act: (p) => p.click('#screen-keys [data-key="F10"]'),
  },
  { name: 'back', script: ['key Esc'], pointer: [400, 195], act: (p) => p.click('#screen-keys [data-key="Esc"]') },
];

// The browser's own keys pass (the page does not prevent them); the
// system's keys, Tab among them, stay with the desktop.
async function browserKeys(page) {
  const outcome = await page.evaluate(() => {
    const keys = document.getElementById('keys');
    keys.focus();
    const press = (code, key, modifiers = {}) => {
      const event = new KeyboardEvent('keydown', { code, key, cancelable: true, bubbles: true, ...modifiers });
      keys.dispatchEvent(event);
      return event.defaultPrevented;
    };
    const ctrl = { ctrlKey: true };
    return {
      passed: [press('F5', 'F5'), press('KeyR', 'r', ctrl), press('F5', 'F5', ctrl), press('F11', 'F11'),
        press('KeyF', 'f', ctrl), press('KeyL', 'l', ctrl), press('Equal', '=', ctrl),
        press('Minus', '-', ctrl), press('Digit0', '0', ctrl), press('KeyT', 't', ctrl),
        press('KeyN', 'n', ctrl), press('KeyV', 'v', ctrl), press('Tab', 'Tab', { shiftKey: true })],
      kept: [press('Tab', 'Tab'), press('F10', 'F10'), press('Escape', 'Escape'), press('KeyA', 'a'),
        press('KeyA', 'a', ctrl)],
    };
  });
  assert.deepEqual(outcome.passed, outcome.passed.map(() => false), 'browser keys left to the browser');
  assert.deepEqual(outcome.kept, outcome.kept.map(() => true), 'system keys kept');
  console.log('PASS browser keys');
}

// Shift+Tab leaves the desktop for the page's buttons, which show a focus
// ring; Enter on Full screen enters full screen; the keyboard lock refused,
// the on-screen Esc appears.
async function keyboardUse(page) {
  await page.focus('#keys');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  let focused = await page.evaluate(() => document.activeElement.tagName);
  assert.equal(focused, 'BUTTON', 'Shift+Tab reaches a button');
  await page.evaluate(() => document.getElementById('fullscreen').focus());
  await page.keyboard.press('Tab');  // the keyboard's focus: the ring shows
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  focused = await page.evaluate(() => [document.activeElement.id,
    getComputedStyle(document.activeElement).outlineStyle]);
  assert.deepEqual(focused, ['fullscreen', 'solid'], 'the Full screen button, with its focus ring');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
  await page.waitForFunction(() => !document.getElementById('screen-esc').hidden, { timeout: 5000 });
  const box = await (await page.$('#screen-esc')).boundingBox();
  assert.ok(box && box.width > 0, 'the on-screen Esc is shown in full screen');
  await page.evaluate(() => document.exitFullscreen());
  await page.waitForFunction(() => document.getElementById('screen-esc').hidden, { timeout: 5000 });
  console.log('PASS buttons from the keyboard, on-screen Esc where the keyboard lock is refused');
}

async function desktop(browser, base, shots) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1100, hasTouch: true });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.evaluateOnNewDocument(() => {
    if (navigator.keyboard) navigator.keyboard.lock = () => Promise.reject(new Error('refused'));
  });
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => Zrn.presents > 0, { timeout: 20000 });
  let box = await (await page.$('#screen')).boundingBox();
  const at = (x, y) => [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480];
  for (const step of steps) {
    await step.act(page, at);
    assert.equal(await canvasMatches(page, shots[step.name], step.pointer), 0,
      `${step.name}: pixels that differ from the native run`);
    if (step.name === 'task-manager') {
      // The text screen at a whole multiple of 640x400: two device pixels a pixel.
      const shown = await (await page.$('#screen')).boundingBox();
      assert.deepEqual([shown.width, shown.height], [1280, 800], 'the text screen at 2x');
    }
    if (step.name === 'text') {
      const notice = await page.$eval('#notice', (e) => e.textContent);
      assert.match(notice, /\u20ac/, 'the character left out is named');
    }
    box = await (await page.$('#screen')).boundingBox();
    console.log(`PASS ${step.name}`);
  }
  await browserKeys(page);
  await keyboardUse(page);
  assert.deepEqual(problems, [], 'errors in the page');
  await page.close();
}

// A phone: the picture as wide as the screen, the on-screen keys under it,
// the greeting gone at a tap, the task manager from the F10 key.
async function phone(browser, base, shots) {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => Zrn.presents > 0, { timeout: 20000 });
  const box = await (await page.$('#screen')).boundingBox();
  assert.ok(Math.abs(box.width - 390) < 1 && Math.abs(box.height - 292.5) < 1,
    `the picture fits the width (${box.width}x${box.height})`);
  const keys = await page.$$eval('#screen-keys button', (all) =>
    all.map((b) => [b.textContent, b.getBoundingClientRect().height > 0]));
  assert.deepEqual(keys, ['Esc', 'Enter', 'Tab', 'F10', 'Keyboard'].map((k) => [k, true]), 'the on-screen keys');
  const keysBox = await (await page.$('#screen-keys')).boundingBox();
  assert.ok(keysBox.y >= box.y + box.height - 1, 'the keys sit under the picture');
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  assert.equal(await canvasMatches(page, shots.tapped, [320, 240]), 0, 'the greeting dismissed by a tap');
  await page.tap('#keyboard');
  assert.equal(await page.$eval('#keys', (e) => [document.activeElement === e, e.inputMode].join()),
    'true,text', 'the keyboard button asks for the on-screen keyboard');
  // The editor is a second view in the desktop's place.
  await page.tap('#editor-toggle');
  await page.waitForSelector('#files button');
  const views = await page.evaluate(() => [document.getElementById('stage').getBoundingClientRect().height,
    document.getElementById('editor').getBoundingClientRect().width]);
  assert.equal(views[0], 0, 'the desktop gives way to the editor');
  assert.ok(Math.abs(views[1] - 390) < 1, `the editor as wide as the screen (${views[1]})`);
  await page.tap('#editor-toggle');
  await page.close();
  console.log('PASS phone');
}

// Without the program's .wasm or its files, the page says which file failed.
async function missingFiles(browser, base) {
  for (const file of ['zrngui.wasm', 'zrngui.data']) {
    const page = await browser.newPage();
    await page.goto(`${base}/missing-${file}/index.html`);
    await page.waitForFunction(() => document.title === 'zrn: failed', { timeout: 10000 });
    const notice = await page.$eval('#notice', (e) => e.textContent);
    assert.ok(notice.includes(file), `the notice names ${file}: ${notice}`);
    await page.close();
  }
  console.log('PASS missing files named');
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zrn-web-visitor-'));
const mounts = {};
for (const file of ['zrngui.wasm', 'zrngui.data']) {
  const copy = path.join(work, `missing-${file}`);
  fs.cpSync(web, copy, { recursive: true });
  fs.rmSync(path.join(copy, file));
  mounts[`/missing-${file}/`] = copy + '/';
}
mounts['/'] = web + '/';  // the longer prefixes first
const server = await serve(mounts);
await browserTest(server, [work], async (browser) => {
  const shots = nativeShots(bin, path.join(source, 'demo'), steps, work);
  await desktop(browser, server.base, shots);
  await phone(browser, server.base, shots);
  await missingFiles(browser, server.base);
});
