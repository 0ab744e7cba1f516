// SPDX-License-Identifier: MIT
// Homes for the browser tests: read from and written to a folder, made into
// a '#home=' text or a .zip apart from the page's own code.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { crc32 } from './lib.mjs';

export function filesUnder(directory, prefix = '') {
  const files = new Map();
  for (const entry of fs.readdirSync(directory, { withFileTypes: true })) {
    const full = path.join(directory, entry.name);
    if (entry.isDirectory()) for (const [p, b] of filesUnder(full, `${prefix}${entry.name}/`)) files.set(p, b);
    else files.set(prefix + entry.name, fs.readFileSync(full));
  }
  return files;
}

export function writeHome(files, directory) {
  for (const [name, bytes] of files) {
    fs.mkdirSync(path.dirname(path.join(directory, name)), { recursive: true });
    fs.writeFileSync(path.join(directory, name), bytes);
  }
}

// A '#home=' text made here, apart from the page's own code.
export function linkText(files) {
  const object = Object.fromEntries([...files].map(([p, b]) => [p, b.toString('latin1')]));
  return zlib.deflateRawSync(Buffer.from(JSON.stringify(object))).toString('base64url');
}

// A zip of FILES (a Map, or [name, bytes] pairs, which may repeat a
// name): stored entries, or deflated ones with DEFLATE.
export function zip(files, { deflate = false } = {}) {
  const locals = [], centrals = [];
  let offset = 0;
  let count = 0;
  for (const [name, bytes] of files) {
    ++count;
    const data = deflate ? zlib.deflateRawSync(bytes, { level: 9 }) : bytes;
    const nameBytes = Buffer.from(name);
    const header = Buffer.alloc(30);
    header.writeUInt32LE(0x04034b50, 0);
    header.writeUInt16LE(20, 4);
    header.writeUInt16LE(deflate ? 8 : 0, 8);
    header.writeUInt32LE(crc32(bytes), 14);
    header.writeUInt32LE(data.length, 18);
    header.writeUInt32LE(bytes.length, 22);
    header.writeUInt16LE(nameBytes.length, 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(20, 4);
    central.writeUInt16LE(20, 6);
    header.copy(central, 10, 8, 10);
    header.copy(central, 16, 14, 26);
    central.writeUInt16LE(nameBytes.length, 28);
    central.writeUInt32LE(offset, 42);
    locals.push(header, nameBytes, data);
    centrals.push(central, nameBytes);
    offset += 30 + nameBytes.length + data.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(count, 8);
  end.writeUInt16LE(count, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

// FILES ([name, bytes] pairs) dropped on the page as a visitor drops them.
export async function dropFiles(page, files) {
  await page.evaluate((list) => {
    const data = new DataTransfer();
    for (const [name, base64] of list)
      data.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, files.map(([name, bytes]) => [name, bytes.toString('base64')]));
}
