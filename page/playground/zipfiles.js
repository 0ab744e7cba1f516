// SPDX-License-Identifier: MIT
// The home as a .zip, and what the visitor drops on the page: a .zip, a
// folder, or single files (scripts go under scripts/, icons under icons/).
import { zipSync } from 'fflate';
import { Gate, hasAutorun, inflateCapped, kFileBytes, normalPath, pathProblem } from './gate.js';
import { isIcon, isScript } from './home.js';

export function zipHome(files) {
  const entries = {};
  for (const [path, bytes] of files) entries[path] = bytes;
  return zipSync(entries, { level: 6 });
}

// The entries of a zip's central directory: name, method, flags, sizes and
// where the data stands; throws on a file that is not a zip.
function zipEntries(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let end = -1;
  for (let at = bytes.length - 22; at >= Math.max(0, bytes.length - 22 - 0xFFFF); --at)
    if (view.getUint32(at, true) === 0x06054b50) {
      end = at;
      break;
    }
  if (end < 0) throw new Error('not a .zip');
  const count = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  const entries = [];
  for (let n = 0; n < count; ++n) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) throw new Error('a damaged .zip');
    const flags = view.getUint16(at + 8, true);
    const nameLength = view.getUint16(at + 28, true);
    const nameBytes = bytes.subarray(at + 46, at + 46 + nameLength);
    let name = '';
    if (flags & 0x800) name = new TextDecoder().decode(nameBytes);
    else for (const byte of nameBytes) name += String.fromCharCode(byte);
    entries.push({
      name, flags, method: view.getUint16(at + 10, true), packed: view.getUint32(at + 20, true),
      size: view.getUint32(at + 24, true), local: view.getUint32(at + 42, true),
    });
    at += 46 + nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
  }
  return { entries, view };
}

// A zip's files as a home, through the gate: each entry inflated only up to
// the room left, and never past it. A zip that holds one folder with the
// home inside (as a folder zipped whole does) is taken from inside it.
// Returns { files, refused }.
export function unzipHome(bytes) {
  const { entries, view } = zipEntries(bytes);
  const names = entries.map((e) => normalPath(e.name));
  const top = commonFolder(names.filter((n) => !n.endsWith('/')));
  const gate = new Gate();
  entries.forEach((entry, index) => {
    let path = names[index];
    if (top) path = path.slice(top.length + 1);
    if (path.endsWith('/')) {
      if (path.length > 1) gate.folders.add(path.slice(0, -1));
      return;
    }
    if (!gate.admits(path, entry.method === 0 ? entry.packed : 0)) return;
    if (entry.flags & 1) return gate.refuse(path, 'encrypted');
    if (entry.method !== 0 && entry.method !== 8) return gate.refuse(path, 'packed in a way the page cannot read');
    const local = entry.local;
    if (local + 30 > bytes.length || view.getUint32(local, true) !== 0x04034b50) return gate.refuse(path, 'damaged');
    const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
    const packed = bytes.subarray(start, start + entry.packed);
    if (start + entry.packed > bytes.length) return gate.refuse(path, 'damaged');
    let data = packed;
    if (entry.method === 8) {
      const room = gate.room();
      try {
        data = inflateCapped(packed, room);
      } catch (error) {
        return gate.refuse(path, 'damaged');
      }
      if (!data) return gate.fits(path, room + 1);
    }
    gate.take(path, data.slice());
  });
  return gate.result();
}

// The one folder every file of a zip stands in, when the home is inside it.
function commonFolder(names) {
  const tops = new Set(names.map((p) => p.split('/')[0]));
  if (tops.size !== 1) return '';
  const [top] = tops;
  if (pathProblem(top)) return '';
  if (['scripts', 'icons'].includes(top.toLowerCase()) || names.some((p) => !p.includes('/'))) return '';
  return top;
}

function readEntry(entry, prefix, out) {
  return new Promise((resolve) => {
    if (entry.isFile) {
      entry.file((file) => {
        out.push([prefix + file.name, file]);
        resolve();
      }, () => resolve());
      return;
    }
    const reader = entry.createReader();
    const all = [];
    const more = () => reader.readEntries((batch) => {
      if (!batch.length) {
        Promise.all(all.map((e) => readEntry(e, `${prefix}${entry.name}/`, out))).then(resolve);
        return;
      }
      all.push(...batch);
      more();
    }, () => resolve());
    more();
  });
}

// The files of a drop as [relative path, File] pairs: folders walked.
export async function droppedFiles(dataTransfer) {
  const out = [];
  const items = [...(dataTransfer.items || [])];
  const entries = items.map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
  if (entries.length) {
    await Promise.all(entries.map((entry) => readEntry(entry, '', out)));
    return out;
  }
  for (const file of dataTransfer.files || []) out.push([file.name, file]);
  return out;
}

// What a drop adds to the home: a zip's whole home, a folder's files (its
// own name dropped), scripts and icons by their kind; PNG files are given
// to TOICON. Every file passes the gate, by its size before it is read.
// Returns { files, replace, refused } (replace: the drop is a whole home);
// a zip without the autorun script is refused whole.
export async function filesFromDrop(pairs, toIcon) {
  if (pairs.length === 1 && /\.zip$/i.test(pairs[0][0])) {
    const { files, refused } = unzipHome(new Uint8Array(await pairs[0][1].arrayBuffer()));
    if (!hasAutorun(files)) {
      refused.push({ path: pairs[0][0], reason: 'no scripts/shell/autorun.zsf: not a home' });
      return { files: new Map(), replace: false, refused };
    }
    return { files, replace: true, refused };
  }
  const gate = new Gate();
  const folder = pairs.length && pairs.every(([p]) => p.includes('/'));
  for (const [name, file] of pairs) {
    const base = name.split('/').pop();
    let path = folder ? normalPath(name.slice(name.indexOf('/') + 1)) : null;
    if (!path && isScript(base)) path = `scripts/${base}`;
    if (!path && isIcon(base)) path = `icons/${base}`;
    if (!path && /\.png$/i.test(base)) {
      const iconPath = `icons/${base.replace(/\.png$/i, '.icn')}`;
      if (!gate.admits(iconPath, 0)) continue;
      if (file.size > kFileBytes) {
        gate.refuse(name, 'a picture over 4 MiB');
        continue;
      }
      const icon = await toIcon(new Uint8Array(await file.arrayBuffer()));
      if (icon) gate.take(iconPath, icon);
      else gate.refuse(name, 'not a picture the page can read');
      continue;
    }
    if (!path) {
      gate.refuse(name, 'not a script, an icon, a picture or a .zip');
      continue;
    }
    if (!gate.admits(path, file.size)) continue;
    gate.take(path, new Uint8Array(await file.arrayBuffer()));
  }
  const { files, refused } = gate.result();
  return { files, replace: folder && hasAutorun(files), refused };
}
