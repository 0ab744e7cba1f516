// SPDX-License-Identifier: MIT
// The design view: the script open in the editor started on its own by the
// real shell, its window and controls outlined and numbered over the screen,
// moved and resized by hand or typed into a panel, each change written into
// the script's own lines through the editor (so Undo takes it back).
import {
  controlFields, fieldNames, fixedSize, loadLayout, newControlLine, newLinePlace, nextFreeControl,
  numberLock, rewriteLine, subsOfControl, textLock, windowFields,
} from './designlines.js';
import { createPanel, kindNames } from './designpanel.js';
import { createView, snap } from './designview.js';

const designHome = '/home/design';
const layoutFindings = new Set(['overlap', 'outside-client', 'off-screen', 'window-size', 'narrow-text-box', 'long-text']);
const $ = (id) => document.getElementById(id);

// HOOKS: editor() (the editor of editor.js), bytesOf(text), check(text),
// restart() (a new start of the program), pressKey(name), notice(text),
// home() (the home's files), opened(path) (the design view shows PATH).
export function createDesigner(hooks) {
  let path = null;       // the script designed, its path in the home; null: no design view
  let shell = null;      // what zrn_design_state last said
  let model = null;      // loadLayout of the editor's text
  let lines = [];
  let selected = 'window';
  let starts = 0;        // design starts asked for
  let prepared = 0;      // the start whose home was last written
  let pollTimer = 0;
  let refreshTimer = 0;
  let stalled = false;   // the start waits for the visitor (a message box): input goes to the shell
  let view = null;       // designview.js, made when first opened
  let panel = null;      // designpanel.js, likewise
  // What the last action said; it stays over the design starts that follow.
  let message = '';
  const note = (text) => {
    message = text;
    panel.note(text);
  };

  // --- the program's side

  function withBytes(text, call) {
    const bytes = hooks.bytesOf(text);
    const at = Module._malloc(bytes.length + 1);
    HEAPU8.set(bytes, at);
    HEAPU8[at + bytes.length] = 0;
    try {
      return JSON.parse(UTF8ToString(call(at, bytes.length)));
    } finally {
      Module._free(at);
    }
  }

  const parse = (line) => withBytes(line, (at, length) => Module._zrn_statement_arguments(at, length));
  const loadName = () => path.replace(/^scripts\//i, '').replace(/\//g, '\\');
  const shellState = () => withBytes(`SCRIPTS\\${loadName()}`, (at) => Module._zrn_design_state(at));

  // The home of a design start: the visitor's files, the autorun script
  // replaced by one that loads the designed script alone.
  function homeForStart(home) {
    if (!path) return null;
    const files = new Map([...home].filter(([p]) => !/^scripts\/shell\/autorun\.zsf$/i.test(p)));
    files.set('scripts/shell/autorun.zsf',
      hooks.bytesOf(`' The design view's start: one script's window on its own.\r\nsub script_load\r\nLOAD ${loadName()}\r\nend sub\r\n`));
    hooks.writeTree(designHome, files);
    prepared = starts;
    return designHome;
  }

  // The window and its controls as the shell holds them, each with its line
  // and which of its numbers can be rewritten.
  function items() {
    if (!shell || !shell.ready || !shell.slot) return [];
    const list = [{
      target: 'window', name: 'the window', kind: '', rect: shell.window, set: model.window, text: shell.title,
      values: { left: shell.left, top: shell.top, width: shell.width, height: shell.height }, fields: windowFields,
    }];
    for (const c of shell.controls || []) {
      list.push({
        target: c.n, name: `${kindNames[c.kind] || 'control'} ${c.n}`, kind: c.kind, rect: c.rect,
        set: model.controls.get(c.n) || null, text: c.text, fields: controlFields,
        values: { left: c.left, top: c.top, width: c.width, height: c.height },
      });
    }
    for (const item of list) {
      item.locks = {};
      for (const field of fieldNames) {
        item.locks[field] = fixedSize.has(item.kind) && (field === 'width' || field === 'height')
          ? `a ${kindNames[item.kind]}'s size is fixed`
          : numberLock(item.set, field, item.fields[field], item.values[field]);
      }
      item.locks.text = textLock(item.set, item.fields.text);
      item.movable = !item.locks.left && !item.locks.top;
      item.resizable = !item.locks.width && !item.locks.height;
    }
    return list;
  }

  function itemFor(target) {
    return items().find((item) => item.target === target) || null;
  }

  // The checker's layout findings, by the line they are at.
  function findings() {
    return hooks.check(hooks.editor().text()).filter((f) => layoutFindings.has(f.name));
  }

  function status() {
    if (!shell || !shell.ready) return 'Starting the window…';
    if (!shell.slot) return 'The script shows no window: its script_load sets none, or closes it.';
    if (!shell.active) return 'Another window has the focus: its controls are not shown.';
    return '';
  }

  function render() {
    if (!path) return;
    const all = items();
    const found = findings();
    const findingsOf = (item) => (item.set ? found.filter((f) => f.line === item.set.index + 1) : []);
    view.render({ items: all, titleBand: shell && shell.title_band, selected, findingsOf, stalled });
    panel.render({ items: all, selected, found, status: stalled ? message : status() || message });
  }

  function select(target) {
    selected = target;
    message = '';
    render();
  }

  // --- changes: each one rewrites one line through the editor

  function change(item, values) {
    const positions = new Map();
    for (const [field, value] of Object.entries(values)) {
      if (item.locks[field]) {
        render();
        note(`${item.name}: its ${field} cannot be changed here, ${item.locks[field]}.`);
        return false;
      }
      if (field !== 'text' && value === item.values[field]) continue;
      positions.set(item.fields[field], value);
    }
    if (!positions.size) {
      render();
      return false;
    }
    const line = item.set.index;
    const rewritten = rewriteLine(lines[line], item.set.parsed, positions, parse);
    if (rewritten === null) {
      render();
      note(`Line ${line + 1} cannot be rewritten exactly: change it in the editor.`);
      return false;
    }
    message = '';
    patchShell(item, values);
    hooks.editor().replaceLines(line + 1, line + 1, [rewritten]);
    return true;
  }

  // The shell's picture follows at the next design start; until then the
  // outlines stand where the change put them.
  function patchShell(item, values) {
    const d = {};
    for (const field of fieldNames) d[field] = field in values ? values[field] - item.values[field] : 0;
    const shift = (r, grow) => [r[0] + d.left, r[1] + d.top, r[2] + d.left + (grow ? d.width : 0), r[3] + d.top + (grow ? d.height : 0)];
    if (item.target === 'window') {
      for (const field of fieldNames) shell[field] += d[field];
      shell.window = shift(shell.window, true);
      shell.client = shift(shell.client, true);
      shell.title_band = [shell.title_band[0] + d.left, shell.title_band[1] + d.top, shell.title_band[2] + d.left + d.width, shell.title_band[3] + d.top];
      for (const c of shell.controls) c.rect = [c.rect[0] + d.left, c.rect[1] + d.top, c.rect[2] + d.left, c.rect[3] + d.top];
      if ('text' in values) shell.title = values.text;
    } else {
      const c = shell.controls.find((x) => x.n === item.target);
      for (const field of fieldNames) c[field] += d[field];
      c.rect = shift(c.rect, true);
      if ('text' in values) c.text = values.text;
    }
  }

  function addControl(kind, at) {
    if (!model.load) {
      note('The script has no sub script_load to add a control to.');
      return;
    }
    const held = shell && shell.controls ? shell.controls.map((c) => c.n) : [];
    const n = nextFreeControl(lines, parse, held);
    if (!n) {
      note('The window holds fifteen controls, the most it can.');
      return;
    }
    let left = 10, top = 10;
    if (at) {
      [left, top] = at;
    } else if (shell && shell.controls && shell.controls.length) {
      top = snap(Math.max(...shell.controls.map((c) => c.top + Math.max(c.height, 12))) + 8, false);
    }
    let text = kind.text;
    if (kind.word === 'ICON') {
      const icon = [...hooks.home().keys()].find((p) => /\.icn$/i.test(p));
      text = icon ? icon.replace(/\//g, '\\') : 'icons\\zarno.icn';
    }
    const where = newLinePlace(lines, model);
    const line = newControlLine(n, kind.word, text, left, top, kind.width, kind.height);
    selected = n;
    hooks.editor().replaceLines(where.before + 1, where.before, [where.indent + line]);
    note(`Added ${kindNames[kind.word]} ${n} at line ${where.before + 1}.`);
  }

  // A palette button released over the window's client area: its control there.
  function dropped(kind, event) {
    if (!event) {
      addControl(kind, null);
      return;
    }
    if (!shell || !shell.ready || !shell.slot || !shell.active) return;
    const [x, y] = view.screenPoint(event);
    const [cx1, cy1, cx2, cy2] = shell.client;
    if (x < cx1 || y < cy1 || x > cx2 || y > cy2) return;
    addControl(kind, [snap(x - cx1, event.shiftKey), snap(y - cy1, event.shiftKey)]);
  }

  function deleteControl(target) {
    const item = itemFor(target);
    if (!item || target === 'window') return;
    if (!item.set) {
      note(`${item.name}: no line of script_load sets it.`);
      return;
    }
    const subs = subsOfControl(lines, target);
    if (subs.length && !window.confirm(
      `Control ${target} has the sub ${subs.join(', ')}. Remove its GUI.SETCONTROL line anyway? (The sub stays.)`))
      return;
    const line = item.set.index + 1;
    selected = 'window';
    hooks.editor().replaceLines(line, line, []);
    note(`Removed ${item.name} (line ${line}).`);
  }

  // --- the design starts

  function readModel() {
    lines = hooks.editor().text().split('\n');
    model = loadLayout(lines, parse);
  }

  function start() {
    clearTimeout(refreshTimer);
    clearInterval(pollTimer);
    ++starts;
    hooks.restart();
    hooks.pressKey('Enter');  // past the start's greeting
    const asked = starts;
    const since = performance.now();
    pollTimer = setInterval(() => {
      if (!path || asked !== starts) return clearInterval(pollTimer);
      if (prepared !== asked) return;
      const state = shellState();
      if (!state.ready) {
        if (!stalled && performance.now() - since > 3000) {
          stalled = true;
          render();
          note('The window\'s start waits (a message box?): press a key or click on the screen to go on.');
          $('keys').focus();
        }
        return;
      }
      clearInterval(pollTimer);
      stalled = false;
      shell = state;
      if (view.dragging()) return;
      render();
      view.element.dataset.starts = String(asked);
    }, 40);
  }

  function open(designed) {
    if (!designed || !/^scripts\/.+\.zsf$/i.test(designed)) {
      hooks.notice('Only a script under scripts/ can be designed.');
      return;
    }
    // The name goes into a LOAD line of the design start's autorun script:
    // a line break or another control character in it would add lines of its own.
    if (/[\x00-\x1f]/.test(designed)) {
      hooks.notice('A script whose name holds a control character cannot be designed.');
      return;
    }
    if (/^scripts\/shell\/autorun\.zsf$/i.test(designed)) {
      hooks.notice('The autorun script\'s window closes when its script_load ends: it has none to design.');
      return;
    }
    path = designed;
    selected = 'window';
    stalled = false;
    shell = null;
    if (!view) {
      view = createView({ select, change, remove: deleteControl, note });
      window.addEventListener('resize', render);
    }
    if (!panel) {
      panel = createPanel({
        item: itemFor, select, change, remove: deleteControl, add: dropped,
        undo: () => hooks.editor().undo(), done: () => close(true),
      });
    }
    view.element.hidden = false;
    panel.element.hidden = false;
    document.body.classList.add('designing');
    $('design').setAttribute('aria-pressed', 'true');
    readModel();
    render();
    hooks.opened(path);
    start();
    view.element.focus();
  }

  // RUN: start the home again, as Run does.
  function close(run) {
    if (!path) return;
    path = null;
    shell = null;
    stalled = false;
    clearTimeout(refreshTimer);
    clearInterval(pollTimer);
    view.element.hidden = true;
    panel.element.hidden = true;
    document.body.classList.remove('designing');
    $('design').setAttribute('aria-pressed', 'false');
    if (run) hooks.restart();
  }

  // The designed script changed (a design change, a typed edit, Undo): the
  // outlines follow its lines now, the shell's picture at the next start.
  function changed(changedPath) {
    if (!path || changedPath !== path) return;
    readModel();
    render();
    clearTimeout(refreshTimer);
    refreshTimer = setTimeout(start, 150);
  }

  return {
    open, close, changed, homeForStart,
    active: () => path !== null,
    path: () => path,
  };
}
