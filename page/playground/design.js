// SPDX-License-Identifier: MIT
// The design view: the script open in the editor started on its own by the
// real shell, its window and controls outlined and numbered over the screen,
// moved and resized by hand or typed into a panel, each change written into
// the script's own lines through the editor (so Undo takes it back).
import {
  controlFields, fieldNames, fixedSize, loadLayout, newControlLine, newLinePlace, nextFreeControl,
  numberLock, rewriteLine, subsOfControl, textLock, windowFields,
} from './designlines.js';

const designHome = '/home/design';
const layoutFindings = new Set(['overlap', 'outside-client', 'off-screen', 'window-size', 'narrow-text-box', 'long-text']);
const kinds = [
  { word: 'LABEL', name: 'Label', text: 'Label', width: 40, height: 16 },
  { word: 'BUTTON', name: 'Button', text: 'Button', width: 70, height: 28 },
  { word: 'TEXTBOX', name: 'Text box', text: '', width: 100, height: 21 },
  { word: 'CHECKBOX', name: 'Check box', text: '', width: 0, height: 0 },
  { word: 'ICON', name: 'Icon', text: '', width: 0, height: 0 },
];
const kindNames = {
  LABEL: 'label', BUTTON: 'button', TEXTBOX: 'text box', CHECKBOX: 'check box', ICON: 'icon',
  RADIOBUTTON: 'radio button', FRAME: 'frame',
};
const $ = (id) => document.getElementById(id);
const snap = (value, free) => (free ? Math.round(value) : Math.round(value / 2) * 2);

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
  let drag = null;
  let placing = null;
  let stalled = false;   // the start waits for the visitor (a message box): input goes to the shell
  let view = null;
  let panel = null;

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

  // --- the view over the screen

  function makeView() {
    view = document.createElement('div');
    view.id = 'design-view';
    view.tabIndex = 0;
    view.setAttribute('role', 'application');
    view.setAttribute('aria-label', 'Design: the window and its controls; arrow keys move the selected one');
    $('stage').appendChild(view);
    view.addEventListener('pointerdown', pointerDown);
    view.addEventListener('pointermove', pointerMove);
    view.addEventListener('pointerup', pointerUp);
    view.addEventListener('pointercancel', () => { drag = null; render(); });
    view.addEventListener('keydown', keyDown);
    window.addEventListener('resize', () => { if (path) render(); });
  }

  function place() {
    if (!view) return;
    const canvas = $('screen');
    view.style.left = `${canvas.offsetLeft}px`;
    view.style.top = `${canvas.offsetTop}px`;
    view.style.width = `${canvas.offsetWidth}px`;
    view.style.height = `${canvas.offsetHeight}px`;
  }

  const scale = () => $('screen').offsetWidth / 640;

  function box(className, rect, origin, s) {
    const element = document.createElement('div');
    element.className = className;
    element.style.left = `${(rect[0] - origin[0]) * s}px`;
    element.style.top = `${(rect[1] - origin[1]) * s}px`;
    element.style.width = `${(rect[2] - rect[0] + 1) * s}px`;
    element.style.height = `${(rect[3] - rect[1] + 1) * s}px`;
    return element;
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

  function render() {
    if (!view) return;
    place();
    view.textContent = '';
    const all = items();
    view.classList.toggle('waiting', stalled);
    const found = findings();
    const findingsOf = (item) => (item.set ? found.filter((f) => f.line === item.set.index + 1) : []);
    if (all.length) {
      const s = scale();
      const win = all[0];
      const frame = box('design-window', win.rect, [0, 0], s);
      frame.dataset.target = 'window';
      const band = box('design-title', shell.title_band, win.rect, s);
      band.dataset.target = 'window';
      band.dataset.action = 'move';
      band.title = win.movable ? 'Drag to move the window' : `Not draggable: ${win.locks.left || win.locks.top}`;
      frame.appendChild(band);
      decorate(frame, win, findingsOf(win), s);
      for (const item of all.slice(1)) {
        const element = box('design-control', item.rect, win.rect, s);
        element.dataset.target = String(item.target);
        element.dataset.action = 'move';
        const number = document.createElement('span');
        number.className = 'design-number';
        number.textContent = String(item.target);
        element.appendChild(number);
        decorate(element, item, findingsOf(item), s);
        frame.appendChild(element);
      }
      view.appendChild(frame);
    }
    showPanel(all, found);
  }

  function decorate(element, item, itemFindings, s) {
    element.classList.toggle('selected', item.target === selected);
    element.classList.toggle('locked', !item.movable);
    const reasons = [];
    if (!item.movable) reasons.push(`not draggable: ${item.locks.left || item.locks.top}`);
    for (const f of itemFindings) reasons.push(f.text);
    if (itemFindings.length) {
      element.classList.add('finding');
      element.dataset.finding = itemFindings.map((f) => f.name).join(' ');
    }
    if (item.target !== 'window') element.title = [item.name, ...reasons].join('\n');
    if (item.resizable && !fixedSize.has(item.kind)) {
      const corner = document.createElement('div');
      corner.className = 'design-corner';
      corner.dataset.target = String(item.target);
      corner.dataset.action = 'resize';
      corner.title = `Drag to resize ${item.name}`;
      element.appendChild(corner);
    }
    void s;
  }

  // --- the panel

  function makePanel() {
    panel = document.createElement('section');
    panel.id = 'design-panel';
    panel.setAttribute('aria-label', 'Design');
    panel.innerHTML = `
      <div class="design-tools">
        <button type="button" id="design-done" title="Close the design view and run the home">Done</button>
        <button type="button" id="design-undo" title="Take back the last change (Ctrl+Z in the editor)">Undo</button>
        <button type="button" id="design-delete" title="Remove the selected control's line">Delete control</button>
      </div>
      <div class="design-fields">
        <label for="design-control">Control</label><select id="design-control"></select>
        <label for="design-text">Text</label><input id="design-text" type="text" autocomplete="off">
        <label for="design-left">Left</label><input id="design-left" type="text" inputmode="numeric" autocomplete="off">
        <label for="design-top">Top</label><input id="design-top" type="text" inputmode="numeric" autocomplete="off">
        <label for="design-width">Width</label><input id="design-width" type="text" inputmode="numeric" autocomplete="off">
        <label for="design-height">Height</label><input id="design-height" type="text" inputmode="numeric" autocomplete="off">
      </div>
      <p id="design-note" role="status"></p>
      <div id="design-palette" role="group" aria-label="Add a control (drag it onto the window)"></div>
      <ul id="design-findings" aria-label="Layout findings"></ul>`;
    $('editor').insertBefore(panel, $('code'));
    for (const kind of kinds) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = kind.name;
      button.dataset.kind = kind.word;
      button.addEventListener('pointerdown', (event) => {
        placing = { kind, dropped: false };
        event.preventDefault();
      });
      button.addEventListener('click', () => {
        if (placing && placing.dropped) {
          placing = null;
          return;
        }
        placing = null;
        addControl(kind, null);
      });
      $('design-palette').appendChild(button);
    }
    window.addEventListener('pointerup', paletteDrop);
    $('design-done').addEventListener('click', () => close(true));
    $('design-undo').addEventListener('click', () => hooks.editor().undo());
    $('design-delete').addEventListener('click', () => deleteControl(selected));
    $('design-control').addEventListener('change', (event) => {
      selected = event.target.value === 'window' ? 'window' : Number(event.target.value);
      render();
    });
    for (const field of ['text', ...fieldNames]) {
      const input = $(`design-${field}`);
      const apply = () => {
        const shownTarget = input.dataset.target;
        const item = itemFor(shownTarget === 'window' ? 'window' : Number(shownTarget));
        if (!item || input.readOnly) return;
        const shown = field === 'text' ? item.text : String(item.values[field]);
        if (input.value === shown) return;
        if (field !== 'text' && !/^[+-]?\d+$/.test(input.value.trim())) {
          note(`${input.value} is not a whole number.`);
          input.value = shown;
          return;
        }
        change(item, { [field]: field === 'text' ? input.value : Number(input.value.trim()) });
      };
      input.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
          event.preventDefault();
          apply();
        }
      });
      input.addEventListener('change', apply);
    }
  }

  function note(text) {
    $('design-note').textContent = text;
  }

  function showPanel(all, found) {
    if (!panel) return;
    const select = $('design-control');
    select.textContent = '';
    for (const item of all) {
      const option = document.createElement('option');
      option.value = String(item.target);
      option.textContent = item.target === 'window' ? 'Window' : `${item.target} ${kindNames[item.kind] || ''}`;
      select.appendChild(option);
    }
    // A control just added is selected before the shell holds it: the window stands in meanwhile.
    const item = all.find((i) => i.target === selected) || all[0];
    if (item) select.value = String(item.target);
    for (const field of ['text', ...fieldNames]) {
      const input = $(`design-${field}`);
      if (document.activeElement === input && drag === null && input.dataset.target === String(item ? item.target : '')) continue;
      input.dataset.target = item ? String(item.target) : '';
      input.value = item ? (field === 'text' ? item.text : String(item.values[field])) : '';
      const lock = item ? item.locks[field] : 'no window';
      input.readOnly = Boolean(lock);
      input.title = lock ? `Cannot be changed here: ${lock}` : '';
    }
    $('design-delete').disabled = !item || item.target === 'window';
    const list = $('design-findings');
    list.textContent = '';
    for (const f of found) {
      const entry = document.createElement('li');
      entry.textContent = `line ${f.line}: ${f.text} [${f.name}]`;
      list.appendChild(entry);
    }
    if (!shell || !shell.ready) note('Starting the window…');
    else if (!shell.slot) note('The script shows no window: its script_load sets none, or closes it.');
    else if (!shell.active) note('Another window has the focus: its controls are not shown.');
    else if (item && !item.movable) note(`${item.name}: not draggable, ${item.locks.left || item.locks.top}.`);
    else if (item && !item.resizable && !fixedSize.has(item.kind)) note(`${item.name}: its size cannot be dragged, ${item.locks.width || item.locks.height}.`);
    else note('');
  }

  // --- changes: each one rewrites one line through the editor

  function change(item, values) {
    const positions = new Map();
    for (const [field, value] of Object.entries(values)) {
      if (item.locks[field]) {
        note(`${item.name}: its ${field} cannot be changed here, ${item.locks[field]}.`);
        render();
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
      note(`Line ${line + 1} cannot be rewritten exactly: change it in the editor.`);
      render();
      return false;
    }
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

  function paletteDrop(event) {
    if (!placing || !view || !shell || !shell.ready || !shell.slot) return;
    const bounds = view.getBoundingClientRect();
    const s = scale();
    const x = (event.clientX - bounds.left) / s, y = (event.clientY - bounds.top) / s;
    const [cx1, cy1, cx2, cy2] = shell.client;
    if (x < cx1 || y < cy1 || x > cx2 || y > cy2) return;
    placing.dropped = event.target.closest('#design-palette') !== null;
    const kind = placing.kind;
    if (!placing.dropped) placing = null;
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

  // --- dragging and keys

  function pointerDown(event) {
    if (!shell || !shell.ready) return;
    const element = event.target.closest('[data-target]');
    view.focus();
    if (!element) return;
    const target = element.dataset.target === 'window' ? 'window' : Number(element.dataset.target);
    selected = target;
    const item = itemFor(target);
    const action = element.dataset.action || 'select';
    event.preventDefault();
    render();
    if (!item || action === 'select') return;
    if (action === 'move' && !item.movable) return;
    view.setPointerCapture(event.pointerId);
    drag = { item, action, x: event.clientX, y: event.clientY, s: scale(), values: { ...item.values } };
  }

  function dragged(event) {
    const { item, action, s } = drag;
    const dx = (event.clientX - drag.x) / s, dy = (event.clientY - drag.y) / s;
    // A number the drag does not move stays as it is, odd or even.
    const moved = (value, by) => (Math.round(by) === 0 ? value : snap(value + by, event.shiftKey));
    const values = {};
    if (action === 'move') {
      values.left = moved(item.values.left, dx);
      values.top = moved(item.values.top, dy);
    } else {
      values.width = moved(item.values.width, dx);
      values.height = moved(item.values.height, dy);
    }
    return values;
  }

  function pointerMove(event) {
    if (!drag) return;
    const values = dragged(event);
    const element = view.querySelector(drag.item.target === 'window' ? '.design-window' : `.design-control[data-target="${drag.item.target}"]`);
    if (!element) return;
    const { item, s } = drag;
    const d = (field) => ((values[field] ?? item.values[field]) - item.values[field]) * s;
    const origin = item.target === 'window' ? [0, 0] : shell.window;
    element.style.left = `${(item.rect[0] - origin[0]) * s + d('left')}px`;
    element.style.top = `${(item.rect[1] - origin[1]) * s + d('top')}px`;
    element.style.width = `${(item.rect[2] - item.rect[0] + 1) * s + d('width')}px`;
    element.style.height = `${(item.rect[3] - item.rect[1] + 1) * s + d('height')}px`;
    drag.values = values;
  }

  function pointerUp(event) {
    if (!drag) return;
    const values = dragged(event);
    const { item } = drag;
    drag = null;
    change(item, values);
  }

  const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  function keyDown(event) {
    if (event.key === 'Delete' && selected !== 'window') {
      event.preventDefault();
      deleteControl(selected);
      return;
    }
    const arrow = arrows[event.key];
    if (!arrow) return;
    event.preventDefault();
    const item = itemFor(selected);
    if (!item) return;
    const step = event.shiftKey ? 8 : 1;
    if (!item.movable) {
      note(`${item.name}: not draggable, ${item.locks.left || item.locks.top}.`);
      return;
    }
    change(item, { left: item.values.left + arrow[0] * step, top: item.values.top + arrow[1] * step });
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
          view.classList.add('waiting');
          note('The window\'s start waits (a message box?): press a key or click on the screen to go on.');
          $('keys').focus();
        }
        return;
      }
      clearInterval(pollTimer);
      stalled = false;
      shell = state;
      if (drag) return;
      render();
      view.dataset.starts = String(asked);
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
    if (!view) makeView();
    if (!panel) makePanel();
    view.hidden = false;
    panel.hidden = false;
    document.body.classList.add('designing');
    $('design').setAttribute('aria-pressed', 'true');
    readModel();
    render();
    hooks.opened(path);
    start();
    view.focus();
  }

  // RUN: start the home again, as Run does.
  function close(run) {
    if (!path) return;
    path = null;
    shell = null;
    stalled = false;
    clearTimeout(refreshTimer);
    clearInterval(pollTimer);
    view.hidden = true;
    panel.hidden = true;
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
