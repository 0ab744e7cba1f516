// SPDX-License-Identifier: MIT
// The script's lines as the design view reads and rewrites them: which line of
// script_load sets the window and each control, which of their numbers can be
// rewritten, and the rewritten, added or removed lines. PARSE(line) is the
// program's own cut of a statement line: {command, open, exact, args:
// [{value, from, to, quoted, placeholder}]}.

export const windowFields = { text: 0, left: 1, top: 2, width: 3, height: 4 };
export const controlFields = { text: 2, left: 3, top: 4, width: 5, height: 6 };
export const fieldNames = ['left', 'top', 'width', 'height'];
// Kinds whose size the shell fixes, whatever the line says.
export const fixedSize = new Set(['CHECKBOX', 'ICON']);

const trimBlanks = (text) => text.replace(/^ +| +$/g, '');
const plainNumber = /^[+-]?\d+$/;
// A value the script fills in when it runs: "%name%" (the parser marks it) or a safe value "{name}".
const computed = (arg) => arg.placeholder || /\{[A-Za-z][A-Za-z0-9_]*\}/.test(arg.value);

export function isHeader(line, name) {
  return trimBlanks(line).toLowerCase() === `sub ${name}`;
}

function isEnd(line) {
  return trimBlanks(line).toLowerCase() === 'end sub';
}

// The names of the script's subs, lower-cased.
export function subNames(lines) {
  const names = [];
  for (const line of lines) {
    const header = /^sub (.+)$/.exec(trimBlanks(line).toLowerCase());
    if (header) names.push(header[1]);
  }
  return names;
}

// The statement lines of the first sub NAME: [{index, text}] (index from 0),
// tabs as blanks, as the shell runs them; null when the script has no such sub.
export function subStatements(lines, name) {
  const header = lines.findIndex((line) => isHeader(line, name));
  if (header < 0) return null;
  const statements = [];
  for (let index = header + 1; index < lines.length && !isEnd(lines[index]); ++index) {
    const text = lines[index].replace(/\t/g, ' ');
    const trimmed = trimBlanks(text);
    if (trimmed === '' || trimmed.startsWith("'")) continue;
    statements.push({ index, text });
  }
  return { header, statements };
}

export function controlNumber(parsed) {
  const given = parsed.args[0];
  if (!given || computed(given) || !plainNumber.test(trimBlanks(given.value))) return 0;
  const n = Number(given.value);
  return n >= 1 && n <= 15 ? n : 0;
}

// The lines of script_load that leave the window and each control as they are:
// {load, window: {index, parsed} | null, controls: Map n -> {index, parsed}}.
export function loadLayout(lines, parse) {
  const load = subStatements(lines, 'script_load');
  const layout = { load, window: null, controls: new Map() };
  if (!load) return layout;
  for (const { index, text } of load.statements) {
    const parsed = parse(text);
    if (parsed.command === 'GUI.SETWINDOW') layout.window = { index, parsed };
    else if (parsed.command === 'GUI.ERASEWINDOW') layout.window = null;
    else if (parsed.command === 'GUI.SETCONTROL' || parsed.command === 'GUI.ERASECONTROL') {
      const n = controlNumber(parsed);
      if (!n) continue;
      if (parsed.command === 'GUI.SETCONTROL') layout.controls.set(n, { index, parsed });
      else layout.controls.delete(n);
    }
  }
  return layout;
}

// Why the field cannot be rewritten, or '' when it can: SET is the line (or
// null), position the argument's, shellValue what the running shell holds.
export function numberLock(set, field, position, shellValue) {
  if (!set) return 'no GUI.SETWINDOW or GUI.SETCONTROL line of script_load sets it with a plain number';
  const line = set.index + 1;
  const { parsed } = set;
  if (parsed.open || !parsed.exact) return `line ${line} cannot be cut as the shell cuts it`;
  const arg = parsed.args[position];
  if (!arg) return `line ${line} gives no ${field}`;
  if (computed(arg)) return `line ${line} gives its ${field} as '${arg.value}', known only when the script runs`;
  if (arg.quoted || !plainNumber.test(trimBlanks(arg.value)))
    return `line ${line} gives its ${field} as '${arg.value}', not as a plain number`;
  if (shellValue !== undefined && Number(arg.value) !== shellValue)
    return `the shell has ${shellValue} where line ${line} says ${Number(arg.value)}: another statement sets it`;
  return '';
}

export function textLock(set, position) {
  if (!set) return 'no line of script_load sets it';
  const { parsed } = set;
  const line = set.index + 1;
  if (parsed.open || !parsed.exact) return `line ${line} cannot be cut as the shell cuts it`;
  const arg = parsed.args[position];
  if (arg && computed(arg)) return `line ${line} gives its text with a value the script fills in ('${arg.value}')`;
  return '';
}

// A text written as an argument: quoted when it holds a comma or a quote, or
// starts with a blank, or when the line had it quoted; a quote as two apostrophes.
export function argumentText(text, quoted) {
  const written = text.replace(/"/g, "''");
  return quoted || /[,"]|^ /.test(text) ? `"${written}"` : written;
}

// LINE with the arguments at the positions of CHANGES (position -> value)
// rewritten and everything else as it stands; null when the program's parse
// of the result is not exactly the old one with those values.
export function rewriteLine(line, parsed, changes, parse) {
  let result = line;
  const positions = [...changes.keys()].sort((a, b) => parsed.args[b].from - parsed.args[a].from);
  const expected = parsed.args.map((arg) => arg.value);
  for (const position of positions) {
    const arg = parsed.args[position];
    if (!arg) return null;
    let value = changes.get(position);
    let written;
    if (typeof value === 'number') {
      // Blanks the argument opens with stay, as the rest of the line does.
      value = /^ */.exec(line.slice(arg.from, arg.to))[0] + String(Math.trunc(value));
      written = value;
    } else {
      value = value.replace(/ +$/, '');
      written = argumentText(value, arg.quoted);
    }
    expected[position] = value;
    result = result.slice(0, arg.from) + written + result.slice(arg.to);
  }
  const again = parse(result.replace(/\t/g, ' '));
  if (again.command !== parsed.command || again.open || again.args.length !== expected.length) return null;
  if (again.args.some((arg, i) => arg.value !== expected[i])) return null;
  return result;
}

// The lowest control number no statement line of the script names and the
// shell does not hold; 0 when all fifteen are taken.
export function nextFreeControl(lines, parse, held) {
  const taken = new Set(held);
  for (const line of lines) {
    const text = line.replace(/\t/g, ' ');
    if (!/^ *gui\.(set|erase|draw)control /i.test(text)) continue;
    const n = controlNumber(parse(text));
    if (n) taken.add(n);
  }
  for (let n = 1; n <= 15; ++n) if (!taken.has(n)) return n;
  return 0;
}

// Where a new control's line goes (an index to insert before) and the blanks
// that open it: after the last GUI.SETCONTROL of script_load, else after its
// GUI.SETWINDOW, else first in it.
export function newLinePlace(lines, layout) {
  const { load } = layout;
  let after = -1;
  for (const { index, text } of load.statements)
    if (/^ *gui\.setcontrol /i.test(text)) after = index;
  if (after < 0 && layout.window) after = layout.window.index;
  if (after < 0) return { before: load.header + 1, indent: '' };
  return { before: after + 1, indent: /^[ \t]*/.exec(lines[after])[0] };
}

export function newControlLine(n, kind, text, left, top, width, height) {
  return `GUI.SETCONTROL ${n}, ${kind}, ${argumentText(text, false)}, ${left}, ${top}, ${width}, ${height}`;
}

// The subs of control N ("control" + N + "_..."), as the script names them.
export function subsOfControl(lines, n) {
  return subNames(lines).filter((name) => name.startsWith(`control${n}_`));
}
