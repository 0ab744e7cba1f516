// SPDX-License-Identifier: MIT
// The code editor for one script (CodeMirror): line numbers, colouring,
// undo, search, and the checker's findings at their lines as the author types.
import {
  defaultKeymap, history, historyKeymap, indentWithTab, isolateHistory, undo,
} from '@codemirror/commands';
import { linter, lintGutter, lintKeymap } from '@codemirror/lint';
import { highlightSelectionMatches, search, searchKeymap } from '@codemirror/search';
import { EditorState } from '@codemirror/state';
import {
  drawSelection, EditorView, highlightActiveLine, highlightActiveLineGutter, keymap, lineNumbers,
} from '@codemirror/view';
import { scriptColours, scriptLanguage } from './syntax.js';

// OPTIONS: parent (an element), words (statement words), check(text) ->
// findings [{line, severity, name, text}], changed(text).
export function createEditor(options) {
  const language = scriptLanguage(options.words);
  const checking = linter((view) => {
    const doc = view.state.doc;
    return options.check(doc.toString()).filter((f) => f.line >= 1 && f.line <= doc.lines).map((f) => {
      const line = doc.line(f.line);
      return { from: line.from, to: line.to, severity: f.severity, message: `${f.text} [${f.name}]` };
    });
  }, { delay: 250 });
  const extensions = [
    lineNumbers(), highlightActiveLineGutter(), history(), drawSelection(), highlightActiveLine(),
    highlightSelectionMatches(), search({ top: true }), language, scriptColours, lintGutter(), checking,
    keymap.of([...defaultKeymap, ...historyKeymap, ...searchKeymap, ...lintKeymap, indentWithTab]),
    EditorView.updateListener.of((update) => {
      if (update.docChanged) options.changed(update.state.doc.toString());
    }),
    EditorView.contentAttributes.of({ 'aria-label': 'The script open in the editor' }),
    EditorView.theme({
      '&': { height: '100%' },
      '.cm-scroller': { fontFamily: 'monospace' },
      '&.cm-focused .cm-selectionBackground, .cm-selectionBackground': { background: '#b5d5ff' },
    }),
  ];
  const view = new EditorView({ parent: options.parent, state: EditorState.create({ doc: '', extensions }) });
  // The scrolled lines can be reached from the keyboard, and scrolled, on their own.
  view.scrollDOM.tabIndex = 0;
  return {
    view,
    // A new document: its own undo history.
    open(text) {
      view.setState(EditorState.create({ doc: text, extensions }));
    },
    text: () => view.state.doc.toString(),
    // One change of the design view, an undo step of its own: the lines from
    // FROM to TO (numbered from 1, TO included; TO = FROM - 1 removes nothing)
    // become LINES (none: they go, with their line break).
    replaceLines(from, to, lines) {
      const doc = view.state.doc;
      let change;
      if (to < from) {
        const at = from <= doc.lines ? doc.line(from).from : doc.length;
        const text = lines.join('\n');
        change = from <= doc.lines ? { from: at, insert: `${text}\n` } : { from: at, insert: `\n${text}` };
      } else if (lines.length) {
        change = { from: doc.line(from).from, to: doc.line(to).to, insert: lines.join('\n') };
      } else if (to < doc.lines) {
        change = { from: doc.line(from).from, to: doc.line(to + 1).from };
      } else {
        change = { from: from > 1 ? doc.line(from - 1).to : 0, to: doc.line(to).to };
      }
      view.dispatch({ changes: change, annotations: isolateHistory.of('full'), scrollIntoView: true });
    },
    undo: () => undo(view),
  };
}
