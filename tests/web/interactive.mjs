// SPDX-License-Identifier: MIT
// Real browser input: Chromium driven through its DevTools protocol clicks
// the demo's Notes window, types into its text box and clicks its Clear
// button; after each step the canvas must show what a native headless run
// of the same steps shows, pixel for pixel (the arrow's corner aside). Then
// a tone, Exit, its closing screen and a new start.
// Usage: node interactive.mjs BIN-DIR WEB-DIR SOURCE-DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { browserTest, canvasMatches, nativeShots, serve } from './lib.mjs';

const [bin, web, source] = process.argv.slice(2).map((p) => path.resolve(p));

// The steps, each as the visitor does it and as an event script says it.
const steps = [
  { name: 'splash', script: [], act: async () => {} },
  { name: 'desktop', script: ['key Enter'], act: (p) => p.keyboard.press('Enter') },
  {
    // Typed text reaches the shell in code page 437: é is 130 there.
    name: 'typed', script: ['click 400 120', 'click 400 195', 'type Hello, web!', 'key code 130',
      'key Enter'],
    act: async (p, at) => {
      await p.mouse.click(...at(400, 120));
      await p.mouse.click(...at(400, 195));
      await p.keyboard.type('Hello, web!', { delay: 20 });
      const session = await p.createCDPSession();
      for (const type of ['keyDown', 'keyUp'])
        await session.send('Input.dispatchKeyEvent', { type, key: 'é', code: 'Digit2', text: 'é' });
      await p.keyboard.press('Enter');
    },
  },
  { name: 'cleared', script: ['click 350 290'], act: (p, at) => p.mouse.click(...at(350, 290)) },
];

// Beyond what a native run can show: the task manager's error tone through
// Web Audio, the closing screen after Exit, and a new start from there.
async function afterTheSteps(page, shots) {
  await page.keyboard.press('F10');
  await page.keyboard.press('r');
  await page.keyboard.press('Backspace');  // nothing to rub out: the error tone
  await page.waitForFunction(() => window.tones.length > 0, { timeout: 5000 });
  assert.deepEqual(await page.evaluate(() => window.tones), [['square', 300]], 'the tones heard');
  // Silence costs nothing: the audio context is suspended once the tone ends.
  await page.waitForFunction(() => ZrnSound.state() === 'suspended', { timeout: 5000 });
  console.log('PASS audio suspended after the tone');
  await page.keyboard.press('Escape');
  await page.keyboard.press('e');
  await page.keyboard.press('y');
  await page.waitForFunction(() => document.getElementById('screen').width === 640 && document.getElementById('screen').height === 400, { timeout: 5000 });
  console.log('PASS closing screen');
  await page.keyboard.press('Space');
  assert.equal(await canvasMatches(page, shots.splash, [0, 0]), 0, 'the splash of the new start');
  console.log('PASS started again');
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zrn-web-input-'));
const server = await serve({ '/': web + '/' });
await browserTest(server, [work], async (browser) => {
  const shots = nativeShots(bin, path.join(source, 'demo'), steps, work);
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1100 });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.evaluateOnNewDocument(() => {
    window.tones = [];
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function (...args) {
      window.tones.push([this.type, this.frequency.value]);
      return start.apply(this, args);
    };
  });
  await page.goto(`${server.base}/index.html`);
  await page.waitForFunction(() => Zrn.presents > 0, { timeout: 20000 });
  const box = await (await page.$('#screen')).boundingBox();
  assert.equal(box.width, 1280, 'twice 640 pixels wide: the largest whole multiple that fits');
  assert.equal(box.height, 960);
  // The middle of screen pixel (x, y) on the page.
  const at = (x, y) => [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480];
  let pointer = [0, 0];  // where the driver's pointer starts
  for (const step of steps) {
    await step.act(page, at);
    const clicks = step.script.filter((l) => l.startsWith('click '));
    if (clicks.length) pointer = clicks[clicks.length - 1].split(' ').slice(1, 3).map(Number);
    const differing = await canvasMatches(page, shots[step.name], pointer);
    assert.equal(differing, 0, `${step.name}: pixels that differ from the native run`);
    console.log(`PASS ${step.name}`);
  }
  await afterTheSteps(page, shots);
  assert.deepEqual(problems, [], 'errors in the page');
});
