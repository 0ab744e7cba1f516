// SPDX-License-Identifier: MIT
// The manual's pictures of the design view, taken in headless Chromium over
// the page as built: the view opened on the demo's Welcome, a control dragged
// onto another (the checker's overlap on the design), a button dropped from
// the palette.
// Usage: NODE_PATH=build/test/npm/node_modules node tools/design-pictures.mjs WEB-DIR OUT-DIR
import fs from 'node:fs';
import path from 'node:path';
import { launch, serve } from '../tests/web/lib.mjs';

const [web, out] = process.argv.slice(2).map((p) => path.resolve(p));
fs.mkdirSync(out, { recursive: true });
const server = await serve({ '/': web + '/' });
const browser = await launch();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 620 });
  let starts = 0;
  const shown = async (count) => {
    await page.waitForFunction((a, c) => {
      const view = document.getElementById('design-view');
      return view && !view.hidden && Number(view.dataset.starts || 0) > a &&
        view.querySelectorAll('.design-control').length === c;
    }, { timeout: 15000 }, starts, count);
    starts = await page.$eval('#design-view', (v) => Number(v.dataset.starts));
    await new Promise((resolve) => setTimeout(resolve, 300));  // the editor's findings
  };
  const centre = async (selector) => {
    const box = await (await page.$(selector)).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  // Only the part of the page that shows the view and the panel.
  const shot = async (name) => {
    const screen = await (await page.$('#screen')).boundingBox();
    const editor = await (await page.$('#editor')).boundingBox();
    const x = Math.max(0, screen.x - 8);
    await page.screenshot({
      path: path.join(out, name),
      clip: { x, y: 0, width: editor.x + editor.width - x, height: Math.min(620, screen.y + screen.height + 8) },
    });
  };

  await page.goto(`${server.base}/index.html?design=scripts/welcome.zsf`);
  await shown(7);
  await page.select('#design-control', '3');
  await new Promise((resolve) => setTimeout(resolve, 200));
  await shot('design-view.png');

  const [x, y] = await centre('.design-control[data-target="5"]');
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x - 60, y, { steps: 6 });
  await page.mouse.up();
  await shown(7);
  await shot('design-overlap.png');
  await page.click('#design-undo');
  await shown(7);

  const client = await page.$eval('.design-window', (e) => e.getBoundingClientRect().toJSON());
  const scale = await page.$eval('#screen', (c) => c.offsetWidth / 640);
  const [bx, by] = await centre('#design-palette [data-kind="BUTTON"]');
  await page.mouse.move(bx, by);
  await page.mouse.down();
  await page.mouse.move(client.x + (7 + 200) * scale, client.y + (25 + 130) * scale, { steps: 8 });
  await page.mouse.up();
  await shown(8);
  await shot('design-added.png');
  console.log(`design pictures written to ${out}`);
} finally {
  await browser.close();
  server.close();
}
