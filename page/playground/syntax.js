// SPDX-License-Identifier: MIT
// Colouring of scripts in the editor: statement words (the interpreter's
// own list), sub headers and end lines, labels, strings, placeholders and
// comment lines, each line on its own as the shell reads it.
import { HighlightStyle, StreamLanguage, syntaxHighlighting } from '@codemirror/language';
import { tags } from '@lezer/highlight';

// A placeholder: %name% (the shell's own and the script's variables).
const placeholder = /^%[A-Za-z_][\w.]*%/;

export function scriptLanguage(statementWords) {
  const words = new Set(statementWords.map((w) => w.toUpperCase()));
  return StreamLanguage.define({
    name: 'zarno-script',
    startState: () => ({ lineStart: true, inString: false }),
    token(stream, state) {
      if (stream.sol()) {
        state.lineStart = true;
        state.inString = false;  // a string ends with its line
      }
      if (state.inString) {
        if (stream.match(placeholder)) return 'variableName';
        while (!stream.eol() && !stream.match(placeholder, false))
          if (stream.next() === '"') {
            state.inString = false;
            break;
          }
        return 'string';
      }
      if (stream.eatSpace()) return null;
      if (state.lineStart) {
        state.lineStart = false;
        if (stream.peek() === "'") {
          stream.skipToEnd();
          return 'comment';
        }
        if (stream.match(/^(sub\s+\S.*|end\s+sub\s*)$/i)) return 'keyword';
        if (stream.match(/^\$LABELSET\b.*/i)) return 'labelName';
        const word = stream.match(/^[^\s,"%]+/);
        if (word) return words.has(word[0].toUpperCase()) ? 'keyword' : null;
      }
      if (stream.match(placeholder)) return 'variableName';
      if (stream.next() === '"') {
        state.inString = true;
        return 'string';
      }
      stream.match(/^[^"%]+/);
      return null;
    },
    tokenTable: { labelName: tags.labelName, variableName: tags.special(tags.variableName) },
  });
}

export const scriptColours = syntaxHighlighting(HighlightStyle.define([
  { tag: tags.keyword, color: '#06c', fontWeight: 'bold' },
  { tag: tags.comment, color: '#5c5c5c', fontStyle: 'italic' },
  { tag: tags.string, color: '#a31515' },
  { tag: tags.labelName, color: '#850', fontWeight: 'bold' },
  { tag: tags.special(tags.variableName), color: '#909' },
]));
