// SPDX-License-Identifier: MIT
// Which functions of the page's module no wait can be reached from, from
// the module and its symbol map: the call graph of direct calls, each
// indirect call to every function of the table with its type, and each
// JavaScript trampoline of exceptions (invoke_*) to the function its first
// argument names when that is a constant, else to every function of the
// table; a call of the new or the terminate handler, in a module without
// the handler's setter, to the handler the data gives; one of the runtime's
// type matching to the type_info classes' methods; one of the C library's
// streams to the C library's functions. A wait is a call of
// an import that sets the stack aside. --list prints those functions, for
// Asyncify to leave plain; --check FILE... fails, naming them, when a
// function the files name (with Asyncify's wildcard '*') can reach a wait
// after all.
// Usage: node asyncify-check.mjs MODULE.wasm SYMBOLS WAIT-IMPORTS (--list | --check FILE...)
import fs from 'node:fs';

const [wasmFile, symbolsFile, waitsText, mode, ...checked] = process.argv.slice(2);
if (!(mode === '--list' || (mode === '--check' && checked.length))) {
  console.error('usage: asyncify-check.mjs MODULE.wasm SYMBOLS WAIT-IMPORTS (--list | --check FILE...)');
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
// A signed LEB128 of at most 33 bits (i32.const, block types), as a number.
function sleb() {
  let result = 0, shift = 0, byte;
  do {
    byte = bytes[at++];
    result += (byte & 0x7F) * 2 ** shift;
    shift += 7;
  } while (byte & 0x80);
  return result >= 2 ** (shift - 1) ? result - 2 ** shift : result;
}

// A segment's offset expression, read to its end: the offset when it is a
// constant, else (not in such a module) null.
function offsetExpression() {
  let offset = null;
  if (bytes[at] === 0x41) {
    ++at;
    offset = sleb();
    if (bytes[at] !== 0x0B) offset = null;
  }
  while (bytes[at] !== 0x0B) ++at;
  ++at;
  return offset;
}

const name = () => {
  const length = leb();
  at += length;
  return bytes.subarray(at - length, at).toString('utf8');
};

if (bytes.readUInt32LE(0) !== 0x6d736100) throw new Error(`${wasmFile}: not a wasm module`);
at = 8;
const types = [];  // { params, results } counts
const imports = [];  // function imports' names, by function index
const functionTypes = [];  // by function index, imports first
const table = [];
const tableAt = new Map();  // table index -> function index
const data = [];  // active data segments: { offset, start, end } in bytes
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
      types.push({ params, results });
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
      const offset = offsetExpression();
      if (kind === 2) u8();
      for (let k = 0, count = leb(); k < count; ++k) {
        const target = leb();
        table.push(target);
        if (offset !== null) tableAt.set(offset + k, target);
      }
    }
  } else if (id === 11) {
    for (let n = leb(); n > 0; --n) {
      const kind = leb();
      if (kind === 2) skipLeb();
      const offset = kind !== 1 ? offsetExpression() : null;
      const length = leb();
      if (offset === null && kind !== 1) throw new Error('a data segment at an address that is no constant');
      if (offset !== null) data.push({ offset, start: at, end: at + length });
      at += length;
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

// The calls of one body: direct callees (with what each call's first
// argument can be), and the types of its indirect calls (with what their
// callee can be). The operand stack and the locals are followed only as
// far as to know where a value comes from: null when it can be anything,
// else the list of what it can be, each a constant ({ constant }) or the
// word at a constant address ({ address }). What a local holds is known
// from its last write on the way there; where ways meet (a loop's start,
// a block's end) nothing is known of any local.
function calls([start, end], params) {
  at = start;
  let declared = params;
  for (let groups = leb(); groups > 0; --groups) {
    declared += leb();
    u8();
  }
  const direct = [], indirect = [];
  // Parameters are anything; the other locals start at 0.
  let locals = Array.from({ length: declared }, (_, k) => (k < params ? null : [{ constant: 0 }]));
  const forget = () => { locals = locals.map(() => null); };
  const stack = [];
  const frames = [];  // { height, params, results, dead }
  let dead = false;  // after br, br_table, return or unreachable: the stack is any
  const pop = (n) => {
    const floor = frames.length ? frames[frames.length - 1].height : 0;
    const taken = [];
    for (let k = 0; k < n; ++k) taken.unshift(stack.length > floor ? stack.pop() : null);
    return taken;
  };
  const push = (n, value = null) => { for (let k = 0; k < n; ++k) stack.push(value); };
  const effect = (pops, pushes) => { pop(pops); push(pushes); };
  const blockType = () => {
    if (bytes[at] === 0x40) { ++at; return { params: 0, results: 0 }; }
    if (bytes[at] >= 0x6F && bytes[at] <= 0x7F) { ++at; return { params: 0, results: 1 }; }
    return types[sleb()];
  };
  const enter = (type) => {
    const taken = pop(type.params);
    frames.push({ height: stack.length, params: type.params, results: type.results, dead, locals: [...locals] });
    for (const value of taken) stack.push(value);
  };
  while (at < end) {
    const op = u8();
    if (op === 0x02 || op === 0x03) {
      enter(blockType());
      if (op === 0x03) forget();  // a branch back may bring anything
    } else if (op === 0x04) {
      pop(1);
      enter(blockType());
    } else if (op === 0x05 || op === 0x0B) {
      const frame = frames[frames.length - 1];
      if (!frame) continue;  // the body's own end
      stack.length = frame.height;
      if (op === 0x05) {
        push(frame.params);
        locals = [...frame.locals];  // as the if found them
      } else {
        frames.pop();
        push(frame.results);
        forget();  // the ways into the end meet
      }
      dead = frame.dead;
    } else if (op === 0x00 || op === 0x0C || op === 0x0F) {
      if (op === 0x0C) skipLeb();
      stack.length = frames.length ? frames[frames.length - 1].height : 0;
      dead = true;
    } else if (op === 0x0D) {
      skipLeb();
      pop(1);
    } else if (op === 0x0E) {
      for (let k = leb(); k >= 0; --k) skipLeb();
      stack.length = frames.length ? frames[frames.length - 1].height : 0;
      dead = true;
    } else if (op === 0x10) {
      const callee = leb();
      const type = types[functionTypes[callee]];
      const args = pop(type.params);
      if (!dead) direct.push({ callee, first: args.length ? args[0] : null });
      push(type.results);
    } else if (op === 0x11) {
      const typeIndex = leb();
      skipLeb();
      const type = types[typeIndex];
      const [callee] = pop(1);
      pop(type.params);
      if (!dead) indirect.push({ type: typeIndex, callee });
      push(type.results);
    } else if (op === 0x01) {
      // nop
    } else if (op === 0x1A) {
      pop(1);
    } else if (op === 0x1B) {
      effect(3, 1);
    } else if (op === 0x1C) {
      at += leb();
      effect(3, 1);
    } else if (op === 0x20) {
      push(1, locals[leb()]);
    } else if (op === 0x23) {
      skipLeb();
      push(1);
    } else if (op === 0x21 || op === 0x22) {
      const local = leb();
      const [value] = pop(1);
      locals[local] = value;
      if (op === 0x22) push(1, value);
    } else if (op === 0x24) {
      skipLeb();
      pop(1);
    } else if (op === 0x25) {
      skipLeb();
      effect(1, 1);
    } else if (op === 0x26) {
      skipLeb();
      pop(2);
    } else if (op >= 0x28 && op <= 0x35) {
      skipLeb();
      const offset = leb();
      const [address] = pop(1);
      // An i32.load from a constant address: the word there.
      const constant = address && address.length === 1 && address[0].constant !== undefined;
      push(1, op === 0x28 && constant ? [{ address: address[0].constant + offset }] : null);
    } else if (op >= 0x36 && op <= 0x3E) {
      skipLeb();
      skipLeb();
      pop(2);
    } else if (op === 0x3F) {
      ++at;
      push(1);
    } else if (op === 0x40) {
      ++at;
      effect(1, 1);
    } else if (op === 0x41) {
      push(1, [{ constant: sleb() }]);
    } else if (op === 0x42) {
      skipLeb();
      push(1);
    } else if (op === 0x43 || op === 0x44) {
      at += op === 0x43 ? 4 : 8;
      push(1);
    } else if (op === 0x45 || op === 0x50 || (op >= 0x67 && op <= 0x69) || (op >= 0x79 && op <= 0x7B) ||
      (op >= 0x8B && op <= 0x91) || (op >= 0x99 && op <= 0x9F) || (op >= 0xA7 && op <= 0xC4) || op === 0xD1) {
      effect(1, 1);
    } else if ((op >= 0x46 && op <= 0x4F) || (op >= 0x51 && op <= 0x66) || (op >= 0x6A && op <= 0x78) ||
      (op >= 0x7C && op <= 0x8A) || (op >= 0x92 && op <= 0x98) || (op >= 0xA0 && op <= 0xA6)) {
      effect(2, 1);
    } else if (op === 0xD0) {
      ++at;
      push(1);
    } else if (op === 0xD2) {
      skipLeb();
      push(1);
    } else if (op === 0xFC) {
      const sub = leb();
      if (sub <= 7) effect(1, 1);
      else if (sub === 8) { skipLeb(); ++at; pop(3); } else if (sub === 9 || sub === 13) skipLeb();
      else if (sub === 10) { at += 2; pop(3); } else if (sub === 11) { ++at; pop(3); } else if (sub === 12 || sub === 14) { skipLeb(); skipLeb(); pop(3); } else if (sub === 15) { skipLeb(); effect(2, 1); } else if (sub === 16) { skipLeb(); push(1); } else if (sub === 17) { skipLeb(); pop(3); } else throw new Error(`0xFC ${sub}`);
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
const allTable = [...new Set(table)];
// The handlers of the C++ runtime: a word at a constant address that only
// its setter writes, read by the functions that call the handler. Without
// the setter in the module the handler is the word's first value.
const handlers = [
  { readers: /^operator new/, setter: 'std::set_new_handler' },
  { readers: /^std::terminate\(\)$/, setter: 'std::set_terminate' },
];
// The C++ runtime's type matching (a catch, dynamic_cast) calls methods of
// type_info objects only, whose classes are all the runtime's own.
const typeMatching = /^(__cxxabiv1::|__cxa_can_catch$|__cxa_is_pointer_type$|__dynamic_cast$)/;
const typeInfoMethod = (index) => nameOf(index).startsWith('__cxxabiv1::');
// The C library's streams call a FILE's operations through its fields, and
// printf its number formatting through a pointer: functions of the C
// library, where nothing outside it can put one (no fopencookie).
const fileOperationCalls = /^(__fseeko_unlocked|__fwritex|__overflow|__toread|__uflow|__vfprintf_internal|printf_core|pop_arg|fclose|fflush|__stdio_exit)$/;
const cFunction = (index) => /^[A-Za-z_][A-Za-z0-9_]*$/.test(nameOf(index)) && !/^(dynCall_|zrn_)/.test(nameOf(index));
const present = (prefix) => [...names.values()].some((n) => n.startsWith(prefix));
const firstWord = (address) => {
  for (const { offset, start, end } of data)
    if (address >= offset && address + 4 <= offset + (end - start)) return bytes.readUInt32LE(start + address - offset);
  return 0;  // not in any segment: zero-filled
};
const trampoline = (index) => index < imports.length && nameOf(index).startsWith('invoke_');
bodies.forEach((body, n) => {
  const index = imports.length + n;
  const params = types[functionTypes[index]].params;
  const { direct, indirect } = calls(body, params);
  const handler = handlers.find((h) => h.readers.test(nameOf(index)) && !present(h.setter));
  // What a callee value can call: each constant's function of the table
  // (nothing for 0: a null slot traps), a handler's first value; anything
  // else: `otherwise`.
  const targets = (value, otherwise) => {
    if (value === null) return otherwise;
    const found = [];
    for (const one of value) {
      const slot = one.constant !== undefined ? one.constant : handler ? firstWord(one.address) : undefined;
      if (slot === undefined || (slot !== 0 && !tableAt.has(slot))) return otherwise;
      if (slot !== 0) found.push(tableAt.get(slot));
    }
    return found;
  };
  for (const { callee, first } of direct) {
    edge(index, callee);
    // A trampoline calls the table's function its first argument names.
    if (trampoline(callee)) for (const target of targets(first, allTable)) edge(index, target);
  }
  let scope = () => true;
  if (typeMatching.test(nameOf(index))) scope = typeInfoMethod;
  else if (fileOperationCalls.test(nameOf(index)) && !present('fopencookie')) scope = cFunction;
  for (const { type, callee } of indirect) {
    const ofType = (tableByType.get(type) || []).filter(scope);
    for (const target of targets(callee, ofType)) edge(index, target);
  }
});
// JavaScript calls back into the module only through the trampolines, a
// signal's handler (through the table) and the runtime's catch matching.
// (Imports go by minified names in the module; the symbol map names them.)
const named = (wanted) => [...names].filter(([, n]) => wanted.includes(n)).map(([index]) => index);
imports.forEach((field, index) => {
  if (nameOf(index) === '__call_sighandler') for (const target of allTable) edge(index, target);
  if (nameOf(index).startsWith('__cxa_find_matching_catch'))
    for (const target of named(['__cxa_can_catch', '__cxa_is_pointer_type'])) edge(index, target);
});

const waits = new Set(waitsText.split(','));
const reaching = new Set();
const towardWait = new Map();  // a callee on the way from a function to a wait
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
    towardWait.set(caller, index);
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
// Asyncify's lists match '*' as any run of characters.
const patterns = checked.flatMap((file) => fs.readFileSync(file, 'utf8').split('\n').filter(Boolean));
const matchers = patterns.map((p) => new RegExp(`^${p.split('*').map((part) => part.replace(/[.+?^${}()|[\]\\]/g, '\\$&')).join('.*')}$`));
const wrong = [];
for (let index = imports.length; index < functionTypes.length; ++index) {
  if (!reaching.has(index)) continue;
  const at = matchers.findIndex((m) => m.test(nameOf(index)));
  if (at < 0) continue;
  const path = [];
  for (let step = towardWait.get(index); step !== undefined; step = towardWait.get(step)) path.push(nameOf(step));
  wrong.push(`${nameOf(index)}${patterns[at] !== nameOf(index) ? ` (${patterns[at]})` : ''}\n    calls ${path.join('\n    calls ')}`);
}
if (wrong.length) {
  console.error(`asyncify-check: left out of Asyncify, yet a wait can be reached from:\n  ${wrong.join('\n  ')}`);
  process.exit(1);
}
