// SPDX-License-Identifier: MIT
// The code editor for one script (CodeMirror): line numbers, colouring,
// undo, search, and the checker's findings at their lines as the author types.
import { defaultKeymap, history, historyKeymap, indentWithTab } from '@codemirror/commands';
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
    EditorView.theme({
      '&': { height: '100%' },
      '.cm-scroller': { fontFamily: 'monospace' },
      '&.cm-focused .cm-selectionBackground, .cm-selectionBackground': { background: '#b5d5ff' },
    }),
  ];
  const view = new EditorView({ parent: options.parent, state: EditorState.create({ doc: '', extensions }) });
  return {
    view,
    // A new document: its own undo history.
    open(text) {
      view.setState(EditorState.create({ doc: text, extensions }));
    },
    text: () => view.state.doc.toString(),
  };
}
