// SPDX-License-Identifier: MIT
// Which functions of the page's module no wait can be reached from, from
// the module and its symbol map: the call graph of direct calls, each
// indirect call to every function of the table with its type, and each
// JavaScript trampoline of exceptions (invoke_*) to every function of the
// table; a wait is a call of an import that sets the stack aside. --list
// prints those functions, for Asyncify to leave plain; --check FILE fails,
// naming them, when a function FILE names can reach a wait after all.
// Usage: node asyncify-check.mjs MODULE.wasm SYMBOLS WAIT-IMPORTS (--list | --check FILE)
import fs from 'node:fs';

const [wasmFile, symbolsFile, waitsText, mode, checked] = process.argv.slice(2);
if (!(mode === '--list' || (mode === '--check' && checked))) {
  console.error('usage: asyncify-check.mjs MODULE.wasm SYMBOLS WAIT-IMPORTS (--list | --check FILE)');
  process.exit(2);
}
const bytes = fs.readFileSync(wasmFile);
let at = 0;
const u8 = () => bytes[at++];
function leb() {
  let result = 0, shift = 0, byte;
  do {
    byte = bytes[at++];
    if (shift < 28) result |= (byte & 0x7F) << shift;
    else result += (byte & 0x7F) * 2 ** shift;
    shift += 7;
  } while (byte & 0x80);
  return result >>> 0;
}
const skipLeb = () => { while (bytes[at++] & 0x80); };
const name = () => {
  const length = leb();
  at += length;
  return bytes.subarray(at - length, at).toString('utf8');
};

if (bytes.readUInt32LE(0) !== 0x6d736100) throw new Error(`${wasmFile}: not a wasm module`);
at = 8;
const types = [];
const imports = [];  // function imports' names, by function index
const functionTypes = [];  // by function index, imports first
const table = [];
const bodies = [];
while (at < bytes.length) {
  const id = u8();
  const size = leb();
  const end = at + size;
  if (id === 1) {
    for (let n = leb(); n > 0; --n) {
      u8();  // 0x60
      const params = leb();
      at += params;
      const results = leb();
      at += results;
      types.push(null);
    }
  } else if (id === 2) {
    for (let n = leb(); n > 0; --n) {
      name();
      const field = name();
      const kind = u8();
      if (kind === 0) {
        imports.push(field);
        functionTypes.push(leb());
      } else if (kind === 1) {
        u8();
        const limits = u8();
        skipLeb();
        if (limits & 1) skipLeb();
      } else if (kind === 2) {
        const limits = u8();
        skipLeb();
        if (limits & 1) skipLeb();
      } else if (kind === 3) {
        at += 2;
      }
    }
  } else if (id === 3) {
    for (let n = leb(); n > 0; --n) functionTypes.push(leb());
  } else if (id === 9) {
    for (let n = leb(); n > 0; --n) {
      const kind = leb();
      if (kind !== 0 && kind !== 2) throw new Error(`element segment kind ${kind}`);
      if (kind === 2) skipLeb();
      while (bytes[at] !== 0x0B) ++at;  // the offset expression
      ++at;
      if (kind === 2) u8();
      for (let k = leb(); k > 0; --k) table.push(leb());
    }
  } else if (id === 10) {
    for (let n = leb(); n > 0; --n) {
      const length = leb();
      bodies.push([at, at + length]);
      at += length;
    }
  }
  at = end;
}

// The calls of one body: direct callees, and the types of its indirect calls.
function calls([start, end]) {
  at = start;
  for (let groups = leb(); groups > 0; --groups) {
    skipLeb();
    u8();
  }
  const direct = [], indirect = [];
  while (at < end) {
    const op = u8();
    if (op === 0x02 || op === 0x03 || op === 0x04) {
      if (bytes[at] === 0x40 || (bytes[at] >= 0x6F && bytes[at] <= 0x7F)) ++at;
      else skipLeb();
    } else if (op === 0x0C || op === 0x0D || (op >= 0x20 && op <= 0x26) || op === 0xD2) {
      skipLeb();
    } else if (op === 0x0E) {
      for (let k = leb(); k >= 0; --k) skipLeb();
    } else if (op === 0x10) {
      direct.push(leb());
    } else if (op === 0x11) {
      indirect.push(leb());
      skipLeb();
    } else if (op === 0x1C) {
      at += leb();
    } else if (op >= 0x28 && op <= 0x3E) {
      skipLeb();
      skipLeb();
    } else if (op === 0x3F || op === 0x40 || op === 0xD0) {
      ++at;
    } else if (op === 0x41 || op === 0x42) {
      skipLeb();
    } else if (op === 0x43) {
      at += 4;
    } else if (op === 0x44) {
      at += 8;
    } else if (op === 0xFC) {
      const sub = leb();
      if (sub === 8) { skipLeb(); ++at; } else if (sub === 9 || sub === 13 || (sub >= 15 && sub <= 17)) skipLeb();
      else if (sub === 10) at += 2;
      else if (sub === 11) ++at;
      else if (sub === 12 || sub === 14) { skipLeb(); skipLeb(); } else if (sub > 7) throw new Error(`0xFC ${sub}`);
    } else if (op <= 0x01 || op === 0x05 || op === 0x0B || op === 0x0F || op === 0x1A || op === 0x1B ||
      (op >= 0x45 && op <= 0xC4) || op === 0xD1) {
      // no immediates
    } else {
      throw new Error(`opcode 0x${op.toString(16)} at ${at - 1}`);
    }
  }
  return { direct, indirect };
}

const names = new Map();
for (const line of fs.readFileSync(symbolsFile, 'utf8').split('\n')) {
  const colon = line.indexOf(':');
  if (colon > 0) names.set(Number(line.slice(0, colon)), line.slice(colon + 1).replace(/\\([0-9a-f]{2})/g, (_, h) => String.fromCharCode(parseInt(h, 16))));
}
const nameOf = (index) => names.get(index) || (index < imports.length ? imports[index] : `function ${index}`);

// Who calls whom, backwards.
const callers = new Map();
const edge = (from, to) => {
  if (!callers.has(to)) callers.set(to, new Set());
  callers.get(to).add(from);
};
const tableByType = new Map();
for (const index of new Set(table)) {
  const type = functionTypes[index];
  if (!tableByType.has(type)) tableByType.set(type, []);
  tableByType.get(type).push(index);
}
bodies.forEach((body, n) => {
  const index = imports.length + n;
  const { direct, indirect } = calls(body);
  for (const callee of direct) edge(index, callee);
  for (const type of new Set(indirect)) for (const target of tableByType.get(type) || []) edge(index, target);
});
// A trampoline of exceptions, and a signal's handler, is called from
// JavaScript through the table.
// (Imports go by minified names in the module; the symbol map names them.)
imports.forEach((field, index) => {
  if (nameOf(index).startsWith('invoke_') || nameOf(index) === '__call_sighandler')
    for (const target of new Set(table)) edge(index, target);
});

const waits = new Set(waitsText.split(','));
const reaching = new Set();
const queue = [];
imports.forEach((field, index) => {
  if (waits.has(nameOf(index))) {
    reaching.add(index);
    queue.push(index);
  }
});
if (!queue.length) throw new Error(`no import named ${waitsText}`);
while (queue.length) {
  const index = queue.pop();
  for (const caller of callers.get(index) || []) {
    if (reaching.has(caller)) continue;
    reaching.add(caller);
    queue.push(caller);
  }
}

// A name with a wildcard's character would stand for more than itself in
// Asyncify's list, and one with '.' for another ('.' is read as a blank
// there): such a function is not listed, nor Asyncify's own.
if (mode === '--list') {
  const plain = [];
  for (let index = imports.length; index < functionTypes.length; ++index)
    if (!reaching.has(index) && !/[*?#.]/.test(nameOf(index)) && !nameOf(index).startsWith('asyncify_')) plain.push(nameOf(index));
  process.stdout.write(plain.map((n) => `${n}\n`).join(''));
  process.exit(0);
}
const listed = new Set(fs.readFileSync(checked, 'utf8').split('\n').filter(Boolean));
const wrong = [];
for (let index = imports.length; index < functionTypes.length; ++index)
  if (reaching.has(index) && listed.has(nameOf(index))) wrong.push(nameOf(index));
if (wrong.length) {
  console.error(`asyncify-check: left out of Asyncify, yet a wait can be reached from:\n  ${wrong.join('\n  ')}`);
  process.exit(1);
}
