// SPDX-License-Identifier: MIT
// The home as a .zip, and what the visitor drops on the page: a .zip, a
// folder, or single files (scripts go under scripts/, icons under icons/).
import { unzipSync, zipSync } from 'fflate';
import { cleanPath, isIcon, isScript } from './home.js';

export function zipHome(files) {
  const entries = {};
  for (const [path, bytes] of files) entries[path] = bytes;
  return zipSync(entries, { level: 6 });
}

// A zip's files as a home; a zip that holds one folder with the home inside
// (as a folder zipped whole does) is taken from inside it.
export function unzipHome(bytes) {
  const entries = unzipSync(bytes);
  const files = new Map();
  for (const [name, data] of Object.entries(entries)) {
    if (name.endsWith('/')) continue;
    const path = cleanPath(name);
    if (path) files.set(path, data);
  }
  return withoutCommonFolder(files);
}

function withoutCommonFolder(files) {
  const tops = new Set([...files.keys()].map((p) => p.split('/')[0]));
  if (tops.size !== 1) return files;
  const [top] = tops;
  if (['scripts', 'icons'].includes(top.toLowerCase()) || [...files.keys()].some((p) => !p.includes('/')))
    return files;
  return new Map([...files].map(([p, b]) => [p.slice(top.length + 1), b]));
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
// to TOICON. Returns { files, replace } (replace: the drop is a whole home).
export async function filesFromDrop(pairs, toIcon) {
  const files = new Map();
  if (pairs.length === 1 && /\.zip$/i.test(pairs[0][0]))
    return { files: unzipHome(new Uint8Array(await pairs[0][1].arrayBuffer())), replace: true };
  const folder = pairs.length && pairs.every(([p]) => p.includes('/'));
  for (const [name, file] of pairs) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    let path = folder ? cleanPath(name.slice(name.indexOf('/') + 1)) : null;
    const base = name.split('/').pop();
    if (!path && isScript(base)) path = `scripts/${base}`;
    if (!path && isIcon(base)) path = `icons/${base}`;
    if (!path && /\.png$/i.test(base)) {
      const icon = await toIcon(bytes);
      if (icon) files.set(`icons/${base.replace(/\.png$/i, '.icn')}`, icon);
      continue;
    }
    if (path) files.set(path, bytes);
  }
  return { files, replace: folder && [...files.keys()].some((p) => /^scripts\//i.test(p)) };
}
