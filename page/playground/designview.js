// SPDX-License-Identifier: MIT
// The design view's outlines over the screen: the window and its controls
// drawn as the shell places them, numbered and marked, dragged and resized
// with the pointer, moved with the arrow keys.
import { fixedSize } from './designlines.js';

const $ = (id) => document.getElementById(id);
export const snap = (value, free) => (free ? Math.round(value) : Math.round(value / 2) * 2);

// ACTIONS: select(target), change(item, values), remove(target), note(text).
export function createView(actions) {
  const view = document.createElement('div');
  view.id = 'design-view';
  view.tabIndex = 0;
  view.hidden = true;
  view.setAttribute('role', 'application');
  view.setAttribute('aria-label', 'Design: the window and its controls; arrow keys move the selected one');
  $('stage').appendChild(view);
  let state = null;  // what render was last given
  let drag = null;

  const scale = () => $('screen').offsetWidth / 640;
  const itemFor = (target) => (state ? state.items.find((item) => item.target === target) || null : null);

  function place() {
    const canvas = $('screen');
    view.style.left = `${canvas.offsetLeft}px`;
    view.style.top = `${canvas.offsetTop}px`;
    view.style.width = `${canvas.offsetWidth}px`;
    view.style.height = `${canvas.offsetHeight}px`;
  }

  function box(className, rect, origin, s) {
    const element = document.createElement('div');
    element.className = className;
    element.style.left = `${(rect[0] - origin[0]) * s}px`;
    element.style.top = `${(rect[1] - origin[1]) * s}px`;
    element.style.width = `${(rect[2] - rect[0] + 1) * s}px`;
    element.style.height = `${(rect[3] - rect[1] + 1) * s}px`;
    return element;
  }

  function decorate(element, item, itemFindings) {
    element.classList.toggle('selected', item.target === state.selected);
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
  }

  // STATE: {items (the window first), titleBand, selected, findingsOf(item), stalled}.
  function render(given) {
    state = given;
    place();
    view.textContent = '';
    view.classList.toggle('waiting', state.stalled);
    if (!state.items.length) return;
    const s = scale();
    const [win, ...controls] = state.items;
    const frame = box('design-window', win.rect, [0, 0], s);
    frame.dataset.target = 'window';
    const band = box('design-title', state.titleBand, win.rect, s);
    band.dataset.target = 'window';
    band.dataset.action = 'move';
    band.title = win.movable ? 'Drag to move the window' : `Not draggable: ${win.locks.left || win.locks.top}`;
    frame.appendChild(band);
    decorate(frame, win, state.findingsOf(win));
    for (const item of controls) {
      const element = box('design-control', item.rect, win.rect, s);
      element.dataset.target = String(item.target);
      element.dataset.action = 'move';
      const number = document.createElement('span');
      number.className = 'design-number';
      number.textContent = String(item.target);
      element.appendChild(number);
      decorate(element, item, state.findingsOf(item));
      frame.appendChild(element);
    }
    view.appendChild(frame);
  }

  function pointerDown(event) {
    if (!state || !state.items.length) return;
    const element = event.target.closest('[data-target]');
    view.focus();
    if (!element) return;
    const target = element.dataset.target === 'window' ? 'window' : Number(element.dataset.target);
    event.preventDefault();
    actions.select(target);
    const item = itemFor(target);
    const action = element.dataset.action || 'select';
    if (!item || action === 'select' || (action === 'move' && !item.movable)) return;
    view.setPointerCapture(event.pointerId);
    drag = { item, action, x: event.clientX, y: event.clientY, s: scale() };
  }

  function dragged(event) {
    const { item, action, s } = drag;
    const dx = (event.clientX - drag.x) / s, dy = (event.clientY - drag.y) / s;
    // A number the drag does not move stays as it is, odd or even.
    const moved = (value, by) => (Math.round(by) === 0 ? value : snap(value + by, event.shiftKey));
    if (action === 'move') return { left: moved(item.values.left, dx), top: moved(item.values.top, dy) };
    return { width: moved(item.values.width, dx), height: moved(item.values.height, dy) };
  }

  // While dragging only the outline moves; the shell's picture follows the change.
  function pointerMove(event) {
    if (!drag) return;
    const values = dragged(event);
    const { item, s } = drag;
    const element = view.querySelector(item.target === 'window' ? '.design-window' : `.design-control[data-target="${item.target}"]`);
    if (!element) return;
    const d = (field) => ((values[field] ?? item.values[field]) - item.values[field]) * s;
    const origin = item.target === 'window' ? [0, 0] : state.items[0].rect;
    element.style.left = `${(item.rect[0] - origin[0]) * s + d('left')}px`;
    element.style.top = `${(item.rect[1] - origin[1]) * s + d('top')}px`;
    element.style.width = `${(item.rect[2] - item.rect[0] + 1) * s + d('width')}px`;
    element.style.height = `${(item.rect[3] - item.rect[1] + 1) * s + d('height')}px`;
  }

  function pointerUp(event) {
    if (!drag) return;
    const values = dragged(event);
    const { item } = drag;
    drag = null;
    actions.change(item, values);
  }

  const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  function keyDown(event) {
    if (!state) return;
    if (event.key === 'Delete' && state.selected !== 'window') {
      event.preventDefault();
      actions.remove(state.selected);
      return;
    }
    const arrow = arrows[event.key];
    if (!arrow) return;
    event.preventDefault();
    const item = itemFor(state.selected);
    if (!item) return;
    if (!item.movable) {
      actions.note(`${item.name}: not draggable, ${item.locks.left || item.locks.top}.`);
      return;
    }
    const step = event.shiftKey ? 8 : 1;
    actions.change(item, { left: item.values.left + arrow[0] * step, top: item.values.top + arrow[1] * step });
  }

  view.addEventListener('pointerdown', pointerDown);
  view.addEventListener('pointermove', pointerMove);
  view.addEventListener('pointerup', pointerUp);
  view.addEventListener('pointercancel', () => {
    drag = null;
    if (state) render(state);
  });
  view.addEventListener('keydown', keyDown);

  return {
    element: view,
    render,
    dragging: () => drag !== null,
    // Where EVENT stands on the screen, in its pixels.
    screenPoint(event) {
      const bounds = view.getBoundingClientRect();
      return [(event.clientX - bounds.left) / scale(), (event.clientY - bounds.top) / scale()];
    },
  };
}
