// SPDX-License-Identifier: MIT
// The design view's panel above the editor: the selected control (or the
// window) as fields to type into, the palette of controls to add, Done,
// Undo, Delete control and the layout findings.
import { fieldNames, fixedSize } from './designlines.js';

const $ = (id) => document.getElementById(id);
export const kinds = [
  { word: 'LABEL', name: 'Label', text: 'Label', width: 40, height: 16 },
  { word: 'BUTTON', name: 'Button', text: 'Button', width: 70, height: 28 },
  { word: 'TEXTBOX', name: 'Text box', text: '', width: 100, height: 21 },
  { word: 'CHECKBOX', name: 'Check box', text: '', width: 0, height: 0 },
  { word: 'ICON', name: 'Icon', text: '', width: 0, height: 0 },
];
export const kindNames = {
  LABEL: 'label', BUTTON: 'button', TEXTBOX: 'text box', CHECKBOX: 'check box', ICON: 'icon',
  RADIOBUTTON: 'radio button', FRAME: 'frame',
};

// ACTIONS: item(target), select(target), change(item, values), remove(target),
// add(kind, event) (EVENT: the pointer's release where it was dropped, or
// null for a click), undo(), done().
export function createPanel(actions) {
  const panel = document.createElement('section');
  panel.id = 'design-panel';
  panel.hidden = true;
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
  let selected = 'window';
  const note = (text) => { $('design-note').textContent = text; };

  // A palette button dragged onto the window adds its control there; a
  // click (or Enter) adds it under the others.
  let placing = null;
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
      const dropped = placing && placing.dropped;
      placing = null;
      if (!dropped) actions.add(kind, null);
    });
    $('design-palette').appendChild(button);
  }
  window.addEventListener('pointerup', (event) => {
    if (!placing || panel.hidden) return;
    const onPalette = event.target.closest && event.target.closest('#design-palette') !== null;
    if (!onPalette) {
      const { kind } = placing;
      placing = null;
      actions.add(kind, event);
    }
  });

  $('design-done').addEventListener('click', actions.done);
  $('design-undo').addEventListener('click', actions.undo);
  $('design-delete').addEventListener('click', () => actions.remove(selected));
  $('design-control').addEventListener('change', (event) =>
    actions.select(event.target.value === 'window' ? 'window' : Number(event.target.value)));
  for (const field of ['text', ...fieldNames]) {
    const input = $(`design-${field}`);
    const apply = () => {
      const shownTarget = input.dataset.target;
      const item = actions.item(shownTarget === 'window' ? 'window' : Number(shownTarget));
      if (!item || input.readOnly) return;
      const shown = field === 'text' ? item.text : String(item.values[field]);
      if (input.value === shown) return;
      if (field !== 'text' && !/^[+-]?\d+$/.test(input.value.trim())) {
        note(`${input.value} is not a whole number.`);
        input.value = shown;
        return;
      }
      actions.change(item, { [field]: field === 'text' ? input.value : Number(input.value.trim()) });
    };
    input.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        apply();
      }
    });
    input.addEventListener('change', apply);
  }

  // STATE: {items, selected, found (the layout findings), status (a note
  // on the start, or '')}.
  function render(state) {
    selected = state.selected;
    const select = $('design-control');
    select.textContent = '';
    for (const item of state.items) {
      const option = document.createElement('option');
      option.value = String(item.target);
      option.textContent = item.target === 'window' ? 'Window' : `${item.target} ${kindNames[item.kind] || ''}`;
      select.appendChild(option);
    }
    // A control just added is selected before the shell holds it: the window stands in meanwhile.
    const item = state.items.find((i) => i.target === selected) || state.items[0];
    if (item) select.value = String(item.target);
    for (const field of ['text', ...fieldNames]) {
      const input = $(`design-${field}`);
      const target = item ? String(item.target) : '';
      // What is being typed stays until it is taken.
      if (document.activeElement === input && input.dataset.target === target) continue;
      input.dataset.target = target;
      input.value = item ? (field === 'text' ? item.text : String(item.values[field])) : '';
      const lock = item ? item.locks[field] : 'no window';
      input.readOnly = Boolean(lock);
      input.title = lock ? `Cannot be changed here: ${lock}` : '';
    }
    $('design-delete').disabled = !item || item.target === 'window';
    const list = $('design-findings');
    list.textContent = '';
    for (const f of state.found) {
      const entry = document.createElement('li');
      entry.textContent = `line ${f.line}: ${f.text} [${f.name}]`;
      list.appendChild(entry);
    }
    if (state.status) note(state.status);
    else if (item && !item.movable) note(`${item.name}: not draggable, ${item.locks.left || item.locks.top}.`);
    else if (item && !item.resizable && !fixedSize.has(item.kind))
      note(`${item.name}: its size cannot be dragged, ${item.locks.width || item.locks.height}.`);
    else note('');
  }

  return { element: panel, render, note };
}
