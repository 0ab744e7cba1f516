// SPDX-License-Identifier: MIT
// The visitor's home: each file's path under the home directory
// ('scripts/shell/autorun.zsf', with '/') to its bytes, and its copy in the
// program's file system.

// The shell's own files (state files, the run-request file) are not the
// visitor's: they start afresh with every start.
const ownFolder = 'cache';
// What the shell writes into the home (the store, screenshots) is kept as
// the visitor's files are.
const outputFolders = ['data', 'captures'];

export function isOutput(path) {
  return outputFolders.includes(path.split('/')[0].toLowerCase());
}

export function isScript(path) {
  return /\.zsf$/i.test(path);
}

export function isIcon(path) {
  return /\.icn$/i.test(path);
}

// Every file under DIRECTORY of the program's file system, by relative
// path; with TOP, only under the folders whose names it accepts.
export function readTree(fs, directory, top = null) {
  const files = new Map();
  const walk = (relative) => {
    const full = relative ? `${directory}/${relative}` : directory;
    for (const name of fs.readdir(full)) {
      if (name === '.' || name === '..') continue;
      const path = relative ? `${relative}/${name}` : name;
      if (!relative && (name.toLowerCase() === ownFolder || (top && !top(name)))) continue;
      if (fs.isDir(fs.stat(`${full}/${name}`).mode)) walk(path);
      else files.set(path, fs.readFile(`${full}/${name}`));
    }
  };
  if (fs.analyzePath(directory).exists) walk('');
  return files;
}

// The shell's outputs under DIRECTORY.
export function readOutputs(fs, directory) {
  return readTree(fs, directory, isOutput);
}

// Removes the folders under DIRECTORY that hold no file (the shell's own
// folder aside), so that a file may take a former folder's name; with ALL,
// every file goes first.
export function clearTree(fs, directory, all = true) {
  const walk = (full, top) => {
    let empty = true;
    for (const name of fs.readdir(full)) {
      if (name === '.' || name === '..') continue;
      if (top && name.toLowerCase() === ownFolder) {
        empty = false;
        continue;
      }
      const path = `${full}/${name}`;
      if (!fs.isDir(fs.lstat(path).mode)) {
        if (all) fs.unlink(path);
        else empty = false;
      } else if (walk(path, false)) fs.rmdir(path);
      else empty = false;
    }
    return empty;
  };
  if (fs.analyzePath(directory).exists) walk(directory, true);
}

// Makes DIRECTORY hold exactly FILES (the shell's own folder aside).
export function writeTree(fs, directory, files) {
  const present = readTree(fs, directory);
  for (const path of present.keys())
    if (!files.has(path)) fs.unlink(`${directory}/${path}`);
  clearTree(fs, directory, false);
  for (const [path, bytes] of files) {
    const old = present.get(path);
    if (old && sameBytes(old, bytes)) continue;
    const full = `${directory}/${path}`;
    fs.mkdirTree(full.substring(0, full.lastIndexOf('/')));
    fs.writeFile(full, bytes);
  }
}

export function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

export function sameHome(a, b) {
  if (a.size !== b.size) return false;
  for (const [path, bytes] of a) if (!b.has(path) || !sameBytes(bytes, b.get(path))) return false;
  return true;
}
