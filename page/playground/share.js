// SPDX-License-Identifier: MIT
// The home in a link: '#home=' and the base64url text (no padding) of the
// raw deflate of a JSON object mapping each path to its bytes as code points
// U+0000-U+00FF, one per byte.
import { Gate, inflateInSteps, kTotalBytes } from './gate.js';

async function through(stream, bytes) {
  const piped = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(piped).arrayBuffer());
}

function base64url(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000)
    text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
  return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64url(text) {
  const plain = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  const bytes = new Uint8Array(plain.length);
  for (let i = 0; i < plain.length; ++i) bytes[i] = plain.charCodeAt(i);
  return bytes;
}

export async function encodeHome(files) {
  const object = {};
  for (const [path, bytes] of [...files].sort((a, b) => (a[0] < b[0] ? -1 : 1))) {
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    object[path] = text;
  }
  const json = new TextEncoder().encode(JSON.stringify(object));
  return base64url(await through(new CompressionStream('deflate-raw'), json));
}

// The longest JSON text a home within the gate's limits can make: six
// characters ("\u0000") for a byte at most.
const kMostJsonCharacters = 6 * kTotalBytes + 64 * 1024;
const escapes = { '"': 34, '\\': 92, '/': 47, b: 8, f: 12, n: 10, r: 13, t: 9 };

class LinkError extends Error {}

// Reads the inflated JSON text as it comes, so that no file is held past
// the gate's room and the inflating stops when the home is full.
class LinkReader {
  constructor(gate) {
    this.gate = gate;
    this.decoder = new TextDecoder('utf-8', { fatal: true });
    this.state = 'start';  // start, first, key, colon, value, next, in-key, in-value, end
    this.key = '';
    this.admitted = false;
    this.bytes = new Uint8Array(256);
    this.length = 0;
    this.over = false;
    this.room = 0;
    this.escape = null;  // '' just after a backslash; hex digits of a \u escape
    this.characters = 0;
  }

  // False once nothing more may come in.
  add(chunk) {
    const text = this.decoder.decode(chunk, { stream: true });
    this.characters += text.length;
    if (this.characters > kMostJsonCharacters) {
      this.gate.full = true;
      if (this.state === 'in-value' && this.admitted) this.gate.fits(this.key, 0);
      return false;
    }
    for (let i = 0; i < text.length; ++i) this.step(text.charCodeAt(i));
    return !this.gate.full;
  }

  end() {
    this.decoder.decode();
    if (this.state !== 'end') throw new LinkError('its text is not a home');
  }

  step(code) {
    const state = this.state;
    if (state === 'in-key' || state === 'in-value') {
      if (this.escape !== null) return this.escaped(code);
      if (code === 92) {
        this.escape = '';
        return;
      }
      if (code === 34) return this.closeString();
      return this.character(code);
    }
    if (code === 32 || code === 9 || code === 10 || code === 13) return;
    if (state === 'start' && code === 123) this.state = 'first';
    else if (state === 'first' && code === 125) this.state = 'end';
    else if ((state === 'first' || state === 'key') && code === 34) this.openString('in-key');
    else if (state === 'colon' && code === 58) this.state = 'value';
    else if (state === 'value' && code === 34) this.openString('in-value');
    else if (state === 'next' && code === 44) this.state = 'key';
    else if (state === 'next' && code === 125) this.state = 'end';
    else throw new LinkError(state === 'value' ? `${this.key}: not a string of bytes` : 'its text is not a home');
  }

  openString(state) {
    this.state = state;
    if (state === 'in-key') {
      this.key = '';
      return;
    }
    this.length = 0;
    this.over = !this.admitted;
    this.room = this.gate.room();
  }

  closeString() {
    if (this.state === 'in-key') {
      this.state = 'colon';
      this.admitted = this.gate.admits(this.key);
      return;
    }
    this.state = 'next';
    if (!this.admitted) return;
    if (this.over) this.gate.fits(this.key, this.room + 1);
    else this.gate.take(this.key, this.bytes.slice(0, this.length));
  }

  escaped(code) {
    if (this.escape === '') {
      const character = String.fromCharCode(code);
      if (character === 'u') {
        this.escape = 'u';
        return;
      }
      this.escape = null;
      if (!(character in escapes)) throw new LinkError('its text is not a home');
      return this.character(escapes[character]);
    }
    this.escape += String.fromCharCode(code);
    if (this.escape.length < 5) return;
    const value = /^u[0-9A-Fa-f]{4}$/.test(this.escape) ? parseInt(this.escape.slice(1), 16) : -1;
    this.escape = null;
    if (value < 0) throw new LinkError('its text is not a home');
    this.character(value);
  }

  character(code) {
    if (this.state === 'in-key') {
      this.key += String.fromCharCode(code);
      return;
    }
    if (code > 255) throw new LinkError(`${this.key}: a code point above U+00FF`);
    if (this.over) return;
    if (this.length >= this.room) {
      this.over = true;
      return;
    }
    if (this.length === this.bytes.length) {
      const grown = new Uint8Array(Math.min(this.bytes.length * 2, Math.max(this.room, 1)));
      grown.set(this.bytes);
      this.bytes = grown;
    }
    this.bytes[this.length++] = code;
  }
}

// The home of a '#home=' text, through the gate: { files, refused }.
// Throws, with words for the visitor, on a text that is not a home.
export function decodeHome(text) {
  let packed;
  try {
    packed = fromBase64url(text);
  } catch (error) {
    throw new Error('the link is damaged: it is not base64url text');
  }
  const gate = new Gate();
  const reader = new LinkReader(gate);
  let whole;
  try {
    whole = inflateInSteps(packed, (chunk) => reader.add(chunk));
    if (whole) reader.end();
  } catch (error) {
    if (error instanceof LinkError) throw new Error(`the link is damaged: ${error.message}`);
    throw new Error('the link is damaged: it was cut short or changed');
  }
  if (!whole) gate.fits('the rest of the link', 0);
  return gate.result();
}

// The '#home=' text of the page's address, or null.
export function homeInAddress(hash) {
  const match = /(?:^#|&)home=([A-Za-z0-9_-]*)/.exec(hash);
  return match ? match[1] : null;
}
