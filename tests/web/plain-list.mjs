// SPDX-License-Identifier: MIT
// tools/asyncify-check.mjs over small modules built here: a wait reached
// through each kind of call the page's module makes is found (a function
// that can reach one is never listed plain, and --check names it), and the
// calls it reads closely leave plain only what cannot wait.
// Usage: node plain-list.mjs BIN-DIR WEB-DIR SOURCE-DIR
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const source = process.argv[4];
const tool = path.join(source, 'tools/asyncify-check.mjs');

// The bytes of a module: `types` as [params, results] of i32s, `imports` of
// functions by name and type, `functions` as { name, type, locals, code },
// the table's functions from slot 1, data words at addresses.
function leb(value) {
  const out = [];
  do {
    let byte = value & 0x7F;
    value >>>= 7;
    if (value) byte |= 0x80;
    out.push(byte);
  } while (value);
  return out;
}
function sleb(value) {
  const out = [];
  for (;;) {
    const byte = value & 0x7F;
    value >>= 7;
    if ((value === 0 && !(byte & 0x40)) || (value === -1 && (byte & 0x40))) return out.concat(byte);
    out.push(byte | 0x80);
  }
}
const text = (s) => [...leb(s.length), ...Buffer.from(s)];
const vector = (items) => [...leb(items.length), ...items.flat()];
const section = (id, body) => [id, ...leb(body.length), ...body];
function module({ types, imports, functions, table, data = [] }) {
  const typeBodies = types.map(([p, r]) => [0x60, ...leb(p), ...Array(p).fill(0x7F), ...leb(r), ...Array(r).fill(0x7F)]);
  const importBodies = imports.map(({ name, type }) => [...text('env'), ...text(name), 0x00, ...leb(type)]);
  const elements = [0x00, 0x41, ...sleb(1), 0x0B, ...leb(table.length), ...table.flatMap((f) => leb(f))];
  const bodies = functions.map(({ locals = 0, code }) => {
    const body = [...(locals ? [1, ...leb(locals), 0x7F] : [0]), ...code, 0x0B];
    return [...leb(body.length), ...body];
  });
  const segments = data.map(([address, word]) =>
    [0x00, 0x41, ...sleb(address), 0x0B, 4, word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF, word >>> 24]);
  return Buffer.from([0x00, 0x61, 0x73, 0x6D, 1, 0, 0, 0,
    ...section(1, vector(typeBodies)), ...section(2, vector(importBodies)),
    ...section(3, vector(functions.map((f) => leb(f.type)))),
    ...section(4, [1, 0x70, 0x00, ...leb(table.length + 1)]),
    ...section(9, [1, ...elements]), ...section(10, vector(bodies)),
    ...section(11, vector(segments))]);
}
const i32 = (n) => [0x41, ...sleb(n)];
const call = (f) => [0x10, ...leb(f)];
const callIndirect = (type) => [0x11, ...leb(type), 0x00];
const localGet = (n) => [0x20, ...leb(n)];
const localTee = (n) => [0x22, ...leb(n)];
const load = (address) => [...i32(address), 0x28, 0x02, 0x00];

// Types: 0 () -> (), 1 (i32) -> (), 2 (i32, i32) -> ().
// Imports: 0 zrn_wait, 1 invoke_vi (slot, argument). Functions from 2.
const waits = 'zrn_wait';
const common = {
  types: [[0, 0], [1, 0], [2, 0]],
  imports: [{ name: 'a', type: 1 }, { name: 'b', type: 2 }],
};
const functions = [
  { name: 'waits', type: 1, code: [...i32(0), ...call(0)] },                       // 2
  { name: 'plain', type: 1, code: [] },                                            // 3
  { name: 'waits_void', type: 0, code: [...i32(0), ...call(0)] },                  // 4
  // The new handler's call: read from its slot into a local, then called.
  { name: 'operator new(unsigned long)', type: 1, locals: 1,
    code: [...load(64), ...localTee(1), 0x04, 0x40, ...localGet(1), ...callIndirect(0), 0x0B] },  // 5
  { name: 'throws_to_plain', type: 1, code: [...i32(2), ...i32(0), ...call(1)] },  // 6: invoke_vi(slot 2 = plain)
  { name: 'throws_to_waiting', type: 1, code: [...i32(1), ...i32(0), ...call(1)] },  // 7: invoke_vi(slot 1 = waits)
  { name: 'throws_through_pointer', type: 1, code: [...localGet(0), ...i32(0), ...call(1)] },  // 8
  { name: 'calls_a_pointer', type: 1, code: [...i32(0), ...localGet(0), ...callIndirect(1)] },  // 9
  { name: 'calls_a_constant', type: 1, code: [...i32(0), ...i32(2), ...callIndirect(1)] },  // 10: slot 2 = plain
  { name: 'news', type: 1, code: [...i32(8), ...call(5)] },                       // 11
  { name: 'terminates', type: 1, code: [] },                                      // 12: stands for what follows
];
// std::terminate(): calls the handler its slot holds first (here: waits_void).
functions[10] = { name: 'std::terminate()', type: 1, locals: 1,
  code: [...load(68), ...localTee(1), ...callIndirect(0)] };
const table = [2, 3, 4];  // slots 1, 2, 3

function run(extraNames, mode, listed) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zrn-plain-'));
  try {
    const all = [...functions, ...extraNames.map((name) => ({ name, type: 1, code: [] }))];
    fs.writeFileSync(path.join(dir, 'm.wasm'), module({ ...common, functions: all, table,
      data: [[64, 0], [68, 3]] }));
    const symbols = ['zrn_wait', 'invoke_vi', ...all.map((f) => f.name)]
      .map((name, index) => `${index}:${name.replace(/[^\w:]/g, (c) => `\\${c.charCodeAt(0).toString(16).padStart(2, '0')}`)}`);
    fs.writeFileSync(path.join(dir, 'm.symbols'), symbols.join('\n') + '\n');
    const args = [tool, path.join(dir, 'm.wasm'), path.join(dir, 'm.symbols'), waits, mode];
    if (listed) {
      fs.writeFileSync(path.join(dir, 'listed.txt'), listed.join('\n') + '\n');
      args.push(path.join(dir, 'listed.txt'));
    }
    return spawnSync(process.execPath, args, { encoding: 'utf8' });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

let failures = 0;
function expect(what, ok) {
  if (!ok) {
    ++failures;
    console.log(`FAIL: ${what}`);
  }
}

const listing = run([], '--list');
expect(`--list runs (${listing.stderr})`, listing.status === 0);
const plain = new Set(listing.stdout.split('\n').filter(Boolean));
const cases = [
  ['waits', false], ['plain', true], ['waits_void', false],
  ['operator new(unsigned long)', true],  // no std::set_new_handler: the handler stays null
  ['news', true], ['throws_to_plain', true], ['throws_to_waiting', false],
  ['throws_through_pointer', false], ['calls_a_pointer', false], ['calls_a_constant', true],
  ['std::terminate()', false],  // its first handler waits
];
for (const [name, isPlain] of cases)
  expect(`${name} ${isPlain ? 'left plain' : 'can wait, yet listed plain'}`, plain.has(name) === isPlain);

// A module that can set the new handler: operator new and its callers can wait.
const settable = new Set(run(['std::set_new_handler(void (*)())'], '--list').stdout.split('\n'));
expect('with std::set_new_handler, operator new can wait', !settable.has('operator new(unsigned long)'));
expect('with std::set_new_handler, a caller of operator new can wait', !settable.has('news'));

// --check: a listed function (or a pattern) that can reach a wait fails, naming it and the way.
const checked = run([], '--check', ['plain', 'calls_a_*']);
expect('--check fails for a pattern matching a function that can wait', checked.status === 1);
expect(`--check names it and its way to the wait (${checked.stderr})`,
  /calls_a_pointer \(calls_a_\*\)\n\s+calls waits\n\s+calls zrn_wait/.test(checked.stderr));
expect('--check passes a list of plain functions', run([], '--check', ['plain', 'news']).status === 0);

if (failures) process.exit(1);
console.log(`plain-list: ${cases.length + 5} checks passed`);
