// SPDX-License-Identifier: MIT
// The home in a link: '#home=' and the base64url text (no padding) of the
// raw deflate of a JSON object mapping each path to its bytes as code points
// U+0000-U+00FF, one per byte.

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

// The home of a '#home=' text; throws on a text that is not one.
export async function decodeHome(text) {
  const json = await through(new DecompressionStream('deflate-raw'), fromBase64url(text));
  const object = JSON.parse(new TextDecoder().decode(json));
  if (!object || typeof object !== 'object' || Array.isArray(object)) throw new Error('not a home');
  const files = new Map();
  for (const [path, value] of Object.entries(object)) {
    if (typeof value !== 'string') throw new Error(`${path}: not a string of bytes`);
    const bytes = new Uint8Array(value.length);
    for (let i = 0; i < value.length; ++i) {
      const code = value.charCodeAt(i);
      if (code > 255) throw new Error(`${path}: a code point above U+00FF`);
      bytes[i] = code;
    }
    files.set(path, bytes);
  }
  return files;
}

// The '#home=' text of the page's address, or null.
export function homeInAddress(hash) {
  const match = /(?:^#|&)home=([A-Za-z0-9_-]*)/.exec(hash);
  return match ? match[1] : null;
}
