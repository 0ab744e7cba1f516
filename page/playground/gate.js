// SPDX-License-Identifier: MIT
// The one gate every home passes, whether it comes from a link, a .zip,
// dropped files or a name typed in the editor: what a home may hold, so that
// no home can sink the page (its memory, its file system, its next visit).
import { Inflate } from 'fflate';

const MiB = 1024 * 1024;
export const kTotalBytes = 16 * MiB;
export const kFileBytes = 4 * MiB;
export const kMostLevels = 8;
export const kMostPathCharacters = 255;
// A link the page makes may be at most this long (browsers and mail
// clients cut longer ones, and every character is decoded on every visit).
export const kMostLinkCharacters = 2 * MiB;
// The shell's own folder: never the visitor's.
const ownFolder = 'cache';

// Why PATH (with '/' between its parts) cannot name a file of a home, or ''.
export function pathProblem(path) {
  if (path === '') return 'an empty name';
  if (path.startsWith('/') || /^[A-Za-z]:/.test(path)) return 'an absolute path';
  const parts = path.split('/');
  if (parts.includes('..')) return 'a ".." part';
  if (parts.includes('.')) return 'a "." part';
  if (parts.includes('')) return 'an empty part';
  if (path.includes('\0')) return 'a character of code 0';
  if (path.length > kMostPathCharacters) return `over ${kMostPathCharacters} characters`;
  if (parts.length > kMostLevels) return `over ${kMostLevels} levels`;
  if (parts[0].toLowerCase() === ownFolder) return 'in the shell\'s own folder';
  return '';
}

// A path as the visitor or an archive writes it: '\' is a separator too.
export function normalPath(path) {
  return String(path).replace(/\\/g, '/');
}

function megabytes(bytes) {
  return `${Math.round(bytes / MiB)} MiB`;
}

// Gathers one home: each file taken or refused with its reason, the sizes
// held to the limits as the files come in.
export class Gate {
  constructor() {
    this.files = new Map();
    this.refused = [];
    this.total = 0;
    this.full = false;
    this.folders = new Set();  // folders an archive names on their own
  }

  // How many bytes the next file may hold.
  room() {
    return Math.min(kFileBytes, kTotalBytes - this.total);
  }

  // Whether a file at PATH of (at least) SIZE bytes may come in; when not,
  // it is refused. Asked before its bytes are read or inflated.
  admits(path, size = 0) {
    const problem = pathProblem(path);
    if (problem) return this.refuse(path, problem);
    if (this.files.has(path)) return this.refuse(path, 'named twice');
    return this.fits(path, size);
  }

  fits(path, size) {
    if (size > kFileBytes) return this.refuse(path, `over ${megabytes(kFileBytes)}`);
    if (this.full || this.total + size > kTotalBytes) {
      this.full = true;
      return this.refuse(path, `past ${megabytes(kTotalBytes)} in all`);
    }
    return true;
  }

  take(path, bytes) {
    if (!this.fits(path, bytes.length)) return;
    this.files.set(path, bytes);
    this.total += bytes.length;
  }

  refuse(path, reason) {
    this.refused.push({ path, reason });
    return false;
  }

  // The home: a file and a folder of one name are both refused (neither
  // can be written beside the other).
  result() {
    const folders = new Set(this.folders);
    for (const path of this.files.keys()) {
      const parts = path.split('/');
      for (let n = 1; n < parts.length; ++n) folders.add(parts.slice(0, n).join('/'));
    }
    const clashing = [...this.files.keys()].filter((p) => folders.has(p));
    for (const file of clashing) {
      for (const path of [...this.files.keys()])
        if (path === file || path.startsWith(`${file}/`)) {
          this.files.delete(path);
          this.refuse(path, path === file ? 'a file where a folder of that name is too'
            : 'in a folder where a file of that name is too');
        }
    }
    return { files: this.files, refused: this.refused };
  }
}

// One notice for every entry a gate refused ('' for none).
export function refusedNotice(what, refused) {
  if (!refused.length) return '';
  const shown = refused.slice(0, 20).map(({ path, reason }) => `${path || '(no name)'} (${reason})`);
  if (refused.length > shown.length) shown.push(`and ${refused.length - shown.length} more`);
  return `Left out of ${what}: ${shown.join('; ')}.`;
}

// Whether a home holds the autorun script, found as the shell finds it
// (letter case ignored).
export function hasAutorun(files) {
  for (const path of files.keys()) if (path.toLowerCase() === 'scripts/shell/autorun.zsf') return true;
  return false;
}

// Raw deflate inflated a kilobyte of input at a time, so that the caller can
// stop as soon as too much came out (one step makes at most about a
// megabyte): ON(chunk) takes each piece and returns false to stop. False
// when it was stopped; throws on data that is not deflate.
const kStepBytes = 1024;
export function inflateInSteps(data, on) {
  let stopped = false;
  const inflate = new Inflate((chunk) => {
    if (!stopped && chunk.length && on(chunk) === false) stopped = true;
  });
  for (let at = 0; at < data.length && !stopped; at += kStepBytes)
    inflate.push(data.subarray(at, at + kStepBytes), at + kStepBytes >= data.length);
  if (!data.length) inflate.push(data, true);
  return !stopped;
}

// The bytes of CAP or fewer that DATA inflates to, or null when it makes more.
export function inflateCapped(data, cap) {
  const parts = [];
  let size = 0;
  const whole = inflateInSteps(data, (chunk) => {
    size += chunk.length;
    if (size > cap) return false;
    parts.push(chunk);
    return true;
  });
  if (!whole) return null;
  const out = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}

// A home that is already a map (kept in the browser, say) through the gate.
export function gateHome(files) {
  const gate = new Gate();
  for (const [path, bytes] of files) if (gate.admits(path, bytes.length)) gate.take(path, bytes);
  return gate.result();
}

// Why PATH cannot be added to FILES as a new file's name, or ''.
export function newPathProblem(files, path) {
  const problem = pathProblem(path);
  if (problem) return problem;
  const parts = path.split('/');
  for (let n = 1; n < parts.length; ++n)
    if (files.has(parts.slice(0, n).join('/'))) return `${parts.slice(0, n).join('/')} is a file`;
  for (const other of files.keys()) if (other.startsWith(`${path}/`)) return 'a folder of that name is there';
  return '';
}
