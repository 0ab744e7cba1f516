// SPDX-License-Identifier: MIT
// Makes the built page installable and usable offline: the web app manifest
// with icons scaled from the pixel icon, and the service worker's list of
// every file of the page with its content hash (page/offline.js is the
// worker; the list is written in front of it as sw.js).
// Usage: node web-offline.mjs OUT-DIR PIXEL-ICON.png SERVICE-WORKER.js
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { rgbaPng } from './png.mjs';

const [out, iconFile, worker] = process.argv.slice(2);
if (!out || !iconFile || !worker) {
  console.error('usage: web-offline.mjs OUT-DIR PIXEL-ICON.png SERVICE-WORKER.js');
  process.exit(2);
}

// A PNG's pixels as RGBA rows: paletted (any bit depth, with tRNS) or 8-bit RGBA.
function readPng(bytes) {
  if (bytes.subarray(0, 8).toString('latin1') !== '\x89PNG\r\n\x1a\n') throw new Error(`${iconFile}: not a PNG`);
  let at = 8, header = null, palette = null, alpha = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.subarray(at + 4, at + 8).toString('latin1');
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9] };
    else if (type === 'PLTE') palette = body;
    else if (type === 'tRNS') alpha = body;
    else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const { width, height, depth, colour } = header;
  if (!(colour === 3 || (colour === 6 && depth === 8))) throw new Error(`${iconFile}: neither paletted nor 8-bit RGBA`);
  const bits = colour === 3 ? depth : 32;
  const stride = Math.ceil((width * bits) / 8);
  const unit = Math.max(1, bits / 8);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const left = x >= unit ? line[x - unit] : 0;
      const up = previous[x];
      const upLeft = x >= unit ? previous[x - unit] : 0;
      const p = left + up - upLeft;
      const nearest = Math.abs(p - left) <= Math.abs(p - up) && Math.abs(p - left) <= Math.abs(p - upLeft) ? left
        : Math.abs(p - up) <= Math.abs(p - upLeft) ? up : upLeft;
      const predicted = [0, left, up, (left + up) >> 1, nearest][filter];
      if (predicted === undefined) throw new Error(`${iconFile}: filter ${filter}`);
      line[x] = (line[x] + predicted) & 0xFF;
    }
    const row = Buffer.alloc(width * 4);
    for (let x = 0; x < width; ++x) {
      if (colour === 6) {
        line.copy(row, x * 4, x * 4, x * 4 + 4);
        continue;
      }
      const index = (line[Math.floor((x * depth) / 8)] >> (8 - depth - ((x * depth) % 8))) & ((1 << depth) - 1);
      palette.copy(row, x * 4, index * 3, index * 3 + 3);
      row[x * 4 + 3] = alpha && index < alpha.length ? alpha[index] : 255;
    }
    rows.push(row);
    previous = line;
  }
  return { width, height, rows };
}

// The icon at the largest whole multiple that fits SIZE, centred on
// transparency: every pixel of it stays a crisp square.
function scaledPng(icon, size) {
  const scale = Math.floor(size / Math.max(icon.width, icon.height));
  const left = Math.floor((size - icon.width * scale) / 2);
  const top = Math.floor((size - icon.height * scale) / 2);
  const rows = [];
  for (let y = 0; y < size; ++y) {
    const row = Buffer.alloc(1 + size * 4);
    const sy = Math.floor((y - top) / scale);
    if (sy >= 0 && sy < icon.height)
      for (let x = 0; x < size; ++x) {
        const sx = Math.floor((x - left) / scale);
        if (sx >= 0 && sx < icon.width && x >= left) icon.rows[sy].copy(row, 1 + x * 4, sx * 4, sx * 4 + 4);
      }
    rows.push(row);
  }
  return rgbaPng(size, size, Buffer.concat(rows), 9);
}

const icon = readPng(fs.readFileSync(iconFile));
fs.mkdirSync(path.join(out, 'icons'), { recursive: true });
const icons = [192, 512].map((size) => {
  const name = `icons/zarno-${size}.png`;
  fs.writeFileSync(path.join(out, name), scaledPng(icon, size));
  return { src: name, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any' };
});
fs.writeFileSync(path.join(out, 'manifest.webmanifest'), JSON.stringify({
  name: 'The Zarno GUI', short_name: 'Zarno', description: 'A small graphical shell of scripts, in a browser tab',
  start_url: './', scope: './', display: 'standalone', background_color: '#000000', theme_color: '#000000', icons,
}, null, 2) + '\n');

// Every file of the page by its content hash; the worker's own file aside.
function filesUnder(directory, prefix = '') {
  const files = [];
  for (const entry of fs.readdirSync(directory, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const relative = prefix + entry.name;
    if (entry.isDirectory()) files.push(...filesUnder(path.join(directory, entry.name), `${relative}/`));
    else if (relative !== 'sw.js') files.push(relative);
  }
  return files;
}
const hashes = {};
for (const file of filesUnder(out))
  hashes[file] = crypto.createHash('sha256').update(fs.readFileSync(path.join(out, file))).digest('hex');
fs.writeFileSync(path.join(out, 'sw.js'),
  `// The page's files and their SHA-256 hashes, written when the page was built.\n` +
  `const pageFiles = ${JSON.stringify(hashes, null, 1)};\n${fs.readFileSync(worker, 'utf8')}`);
