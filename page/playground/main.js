// SPDX-License-Identifier: MIT
// The playground beside the desktop: the home's files listed and edited,
// checked as the author types, run, kept in the browser, shared as a link,
// saved and loaded as a .zip.
import { createDesigner } from './design.js';
import {
  gateHome, hasAutorun, kMostLinkCharacters, newPathProblem, normalPath, refusedNotice,
} from './gate.js';
import {
  clearTree, isIcon, isOutput, isScript, readOutputs, readTree, sameBytes, sameHome, writeTree,
} from './home.js';
import { iconFromPng, iconPicture } from './icons.js';
import { decodeHome, encodeHome, homeInAddress } from './share.js';
import { forgetHome, loadHome, saveHome } from './store.js';
import { droppedFiles, filesFromDrop, zipHome } from './zipfiles.js';

const Zrn = window.Zrn;
const pageHome = '/home/page';
const demoHome = '/home/demo';
const $ = (id) => document.getElementById(id);

let home = null;     // Map path -> bytes; null until the first start reads the demo
let current = null;  // the path open in the editor
let editor = null;
const keep = !Zrn.isReplay;  // a replay keeps nothing
let saving = 0;

// --- the program's side: text in code page 437, the checker, the language's words

let cp437 = null;
function codePage() {
  if (!cp437) {
    const characters = [];
    for (let code = 0; code < 256; ++code) characters.push(String.fromCodePoint(Module._zrn_cp437_character(code)));
    cp437 = { characters, codes: new Map(characters.map((c, code) => [c, code])) };
  }
  return cp437;
}

function textOf(bytes) {
  const { characters } = codePage();
  let text = '';
  for (const byte of bytes) text += characters[byte];
  return text;
}

// The editor's text as the file's bytes: its lines ended as the file's were
// (CR LF for a new one); a character the code page lacks becomes '?'.
function bytesOf(text, lineEnd) {
  const { codes } = codePage();
  const out = [];
  const lines = text.split('\n');
  lines.forEach((line, index) => {
    for (const character of line) out.push(codes.has(character) ? codes.get(character) : 63);
    if (index < lines.length - 1) for (const c of lineEnd) out.push(c.charCodeAt(0));
  });
  return new Uint8Array(out);
}

function lineEndOf(bytes) {
  for (let i = 0; i < bytes.length; ++i) {
    if (bytes[i] === 13) return bytes[i + 1] === 10 ? '\r\n' : '\r';
    if (bytes[i] === 10) return '\n';
  }
  return '\r\n';
}

// The checker over the edited home, as zrncheck checks it: the home's
// files (PATH with TEXT as it stands in the editor) are copied into a
// directory of their own, written again only where they changed, and the
// checker runs there. Without a file of the home, TEXT is checked alone.
const checkHome = '/home/check';
let checkCopy = new Map();  // path -> the bytes written there
function copyForCheck(files) {
  for (const path of [...checkCopy.keys()])
    if (!files.has(path)) {
      FS.unlink(`${checkHome}/${path}`);
      checkCopy.delete(path);
    }
  clearTree(FS, checkHome, false);
  for (const [path, bytes] of files) {
    if (checkCopy.get(path) === bytes) continue;
    const full = `${checkHome}/${path}`;
    FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
    FS.writeFile(full, bytes);
    checkCopy.set(path, bytes);
  }
}

function inHeap(bytes) {
  const at = Module._malloc(bytes.length + 1);
  HEAPU8.set(bytes, at);
  HEAPU8[at + bytes.length] = 0;
  return at;
}

function check(text, path = current) {
  const bytes = bytesOf(text, path && home && home.has(path) ? lineEndOf(home.get(path)) : '\r\n');
  if (path && home && isScript(path)) {
    const files = new Map(home);
    files.set(path, bytes);
    try {
      FS.mkdirTree(checkHome);
      copyForCheck(files);
    } catch (error) {
      // A copy gone astray is made afresh.
      clearTree(FS, checkHome);
      checkCopy = new Map();
      copyForCheck(files);
    }
    const where = inHeap(new TextEncoder().encode(checkHome));
    const what = inHeap(new TextEncoder().encode(path));
    const json = Module._zrn_check_in_home(where, what);
    Module._free(where);
    Module._free(what);
    if (json) return JSON.parse(UTF8ToString(json));
  }
  const at = inHeap(bytes);
  const json = UTF8ToString(Module._zrn_check(at, bytes.length));
  Module._free(at);
  return JSON.parse(json);
}

function statementWords() {
  return UTF8ToString(Module._zrn_statement_words()).split(' ');
}

// --- the home

// The home is kept a moment after each change; a browser that will not
// keep it (its storage full, or refused) is said once until it keeps one again.
let unkept = false;
let keeping = Promise.resolve();
function changed() {
  if (!keep) return;
  clearTimeout(saving);
  saving = setTimeout(keepHome, 200);
}
// The home kept now, if a change waits; resolves once the browser has it.
function settled() {
  if (saving) keepHome();
  return keeping;
}
function keepHome() {
  clearTimeout(saving);
  saving = 0;
  keeping = keeping.then(keepNow);
  return keeping;
}
async function keepNow() {
  const failure = await saveHome(home);
  if (failure && !unkept)
    Zrn.notice(`The browser would not keep this home (${failure}): a reload brings back the one kept before.`);
  unkept = Boolean(failure);
}

// What the shell wrote into the home (the store, screenshots) is taken into
// the visitor's files, kept and written back at every start, as a disk
// keeps it. OUTPUTS are those files as the page last wrote or read them;
// null when the home was replaced since, and nothing is to be taken back.
let outputs = null;
function takeOutputs() {
  if (!outputs || !home) return;
  const now = readOutputs(FS, pageHome);
  const taken = new Set();
  for (const [path, bytes] of now) {
    const before = outputs.get(path);
    if (before && sameBytes(before, bytes)) continue;
    home.set(path, bytes);
    taken.add(path);
  }
  for (const path of outputs.keys())
    if (!now.has(path) && home.delete(path)) taken.add(path);
  outputs = now;
  if (!taken.size) return;
  changed();
  if (current && taken.has(current) && home.has(current)) {
    openFile(current);
    return;
  }
  if (current && !home.has(current)) current = null;
  listFiles();
}

// A home in place of the one before: what the shell wrote goes with it.
// OPENED is the home as it came, to tell whether the visitor edited it.
let opened = null;
function replaceHome(files) {
  home = files;
  opened = new Map(files);
  outputs = null;
}

// Whether the visitor changed the home since it came (what the shell wrote aside).
function edited() {
  if (!home) return false;
  const mine = (files) => new Map([...files].filter(([path]) => !isOutput(path)));
  return !opened || !sameHome(mine(home), mine(opened));
}

let taking = 0;
function filesChanged(path) {
  if (!path.startsWith(`${pageHome}/`) || !isOutput(path.slice(pageHome.length + 1))) return;
  clearTimeout(taking);
  taking = setTimeout(takeOutputs, 100);
}

// Called by the program before every start: the visitor's files become the
// home directory. A home that cannot be written there says why, and the
// last home that started comes back (and is what the browser keeps).
let lastStarted = null;
function prepareStart() {
  if (!home) {
    home = readTree(FS, FS.analyzePath(pageHome).exists ? pageHome : demoHome);
    opened = new Map(home);
  }
  takeOutputs();
  try {
    writeTree(FS, pageHome, home);
  } catch (error) {
    const why = error.message || (error.errno !== undefined ? `file system error ${error.errno}` : String(error));
    replaceHome(lastStarted ? new Map(lastStarted) : readTree(FS, demoHome));
    Zrn.notice(`This home cannot start (${why}); the last home that started is back.`);
    clearTree(FS, pageHome);
    writeTree(FS, pageHome, home);
    changed();
    if (editor || !$('editor').hidden) showFirst();
  }
  lastStarted = new Map(home);
  outputs = readOutputs(FS, pageHome);
  // A design start runs in a home of its own: what it writes is not the visitor's.
  const design = designer.homeForStart(home);
  if (design) return design;
  // The editor is made when the pane is first shown, after the start is under way.
  if (!editor && !$('editor').hidden) setTimeout(showEditor);
  return pageHome;
}

// The kept home is asked for as soon as the playground loads, while the
// program's module is still on its way.
const keptHome = keep ? loadHome() : Promise.resolve(null);

// A link's home, through the gate; null (and the reason said) when it
// cannot be opened.
function linkHome(text) {
  let gated;
  try {
    gated = decodeHome(text);
  } catch (error) {
    Zrn.notice(`The link's home cannot be opened: ${error.message}.`);
    return null;
  }
  const notice = refusedNotice('the link\'s home', gated.refused);
  if (!hasAutorun(gated.files)) {
    Zrn.notice(`The link's home has no scripts/shell/autorun.zsf, so it is not opened. ${notice}`.trim());
    return null;
  }
  Zrn.notice(notice);
  return gated.files;
}

// Opens a link's home in place of the one shown, asking first when that
// one was edited (a replay never asks); whether it did.
function openLink(text, edited) {
  const files = linkHome(text);
  if (!files) return false;
  if (edited && !sameHome(edited, files) &&
      !window.confirm('Open the shared home in place of the home you edited?'))
    return false;
  replaceHome(files);
  changed();
  return true;
}

async function chooseHome() {
  const shared = homeInAddress(location.hash);
  // The link is taken once: a reload keeps the home as it is now.
  if (shared !== null && keep) history.replaceState(null, '', location.pathname + location.search);
  let kept = await keptHome;
  if (kept) {
    const gated = gateHome(kept);
    Zrn.notice(refusedNotice('the kept home', gated.refused));
    kept = gated.files.size ? gated.files : null;
  }
  if (shared !== null && openLink(shared, kept)) return;
  if (Zrn.params.has('home') || !keep) return;
  home = kept;
  opened = kept && new Map(kept);
}

// A link opened in a tab already on the page changes only the address's
// fragment: its home is opened all the same (asking first when the home
// shown was edited), and the system starts on it.
function linkArrived() {
  const shared = homeInAddress(location.hash);
  if (shared === null || !home) return;
  if (keep) history.replaceState(null, '', location.pathname + location.search);
  if (!openLink(shared, edited() ? home : null)) return;
  current = null;
  if (editor) showFirst();
  Zrn.restart();
}

// The Open buttons: the browser's file picker, for those who cannot drop
// files (phones, tablets, the keyboard); a folder where the browser can.
function pickerChose(event) {
  const input = event.target;
  const pairs = [...input.files].map((file) => [file.webkitRelativePath || file.name, file]);
  input.value = '';
  if (pairs.length && home) openFiles(pairs, 'the files opened');
}

// Before the first start: the home, and the script ?design= opens in the design view.
async function ready() {
  await chooseHome();
  const asked = Zrn.params.get('design');
  if (asked === null || Zrn.isReplay) return;
  designAsked = normalPath(asked);
  current = designAsked;
  setEditorOpen(true);
}

// --- the pane

function listFiles() {
  const list = $('files');
  list.textContent = '';
  const paths = [...home.keys()].sort();
  for (const path of paths) {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = path;
    button.dataset.path = path;
    button.setAttribute('aria-current', path === current ? 'true' : 'false');
    button.addEventListener('click', () => openFile(path));
    item.appendChild(button);
    list.appendChild(item);
  }
}

function openFile(path) {
  // Another file closes the design view; the home starts again as after Done.
  if (designer.active() && path !== designer.path()) designer.close(true);
  current = path;
  const bytes = home.get(path);
  const picture = $('icon-view');
  $('code').hidden = !isScript(path) && isIcon(path);
  picture.hidden = !isIcon(path);
  if (isIcon(path)) {
    const url = iconPicture(bytes);
    picture.src = url || '';
    picture.alt = url ? path : `${path}: not a usable icon`;
  } else if (editor) {
    editor.open(textOf(bytes));
  }
  listFiles();
}

function editedText(text) {
  if (!current || isIcon(current)) return;
  home.set(current, bytesOf(text, lineEndOf(home.get(current))));
  changed();
  designer.changed(current);
}

// The editor (CodeMirror, most of the playground's code) is loaded when
// its pane is first shown, so that a visitor who only watches waits for none of it.
let editorLoading = null;
function showEditor() {
  if (editor || editorLoading || !home) return;
  listFiles();
  editorLoading = import('./editor.js').then(({ createEditor }) => {
    editor = createEditor({ parent: $('code'), words: statementWords(), check, changed: editedText });
    const asked = designAsked && [...home.keys()].find((p) => p.toLowerCase() === designAsked.toLowerCase());
    if (asked) current = asked;
    showFirst();
    if (asked) designer.open(asked);
    else if (designAsked) Zrn.notice(`The home has no script ${designAsked} to design.`);
    designAsked = null;
  }, (error) => Zrn.notice(`The editor could not be loaded: ${error.message}`));
}

function run() {
  Zrn.notice('');
  designer.close(false);
  Zrn.restart();
}

// The design view of the script open in the editor (design.js).
const designer = createDesigner({
  editor: () => editor,
  bytesOf: (text) => bytesOf(text, '\n'),
  check,
  restart: () => Zrn.restart(),
  pressKey: (name) => Zrn.pressKey(name),
  notice: (text) => Zrn.notice(text),
  home: () => home,
  writeTree: (directory, files) => writeTree(FS, directory, files),
  opened: (path) => {
    if (current !== path) openFile(path);
  },
});
let designAsked = null;  // ?design=PATH: the view opens once the editor has loaded

function design() {
  if (designer.active()) designer.close(true);
  else if (editor && current) designer.open(current);
}

function askPath(question, suggestion, except = null) {
  const answer = window.prompt(question, suggestion);
  if (answer === null) return null;
  const path = normalPath(answer);
  const others = new Map(home);
  if (except) others.delete(except);
  const problem = newPathProblem(others, path);
  if (problem) {
    Zrn.notice(`'${answer}' cannot name a file of the home (${problem}).`);
    return null;
  }
  return path;
}

function newFile() {
  const path = askPath('The new script\'s path in the home:', 'scripts/new.zsf');
  if (!path) return;
  if (!home.has(path)) home.set(path, bytesOf("' A new script.\nsub script_load\nend sub\n", '\r\n'));
  changed();
  openFile(path);
}

function renameFile() {
  if (!current) return;
  const path = askPath(`Rename ${current} to:`, current, current);
  if (!path || path === current) return;
  home.set(path, home.get(current));
  home.delete(current);
  changed();
  openFile(path);
}

function deleteFile() {
  if (!current || !window.confirm(`Delete ${current}?`)) return;
  if (designer.active() && designer.path() === current) designer.close(true);
  home.delete(current);
  current = null;
  changed();
  const next = [...home.keys()].find(isScript);
  if (next) openFile(next);
  else {
    if (editor) editor.open('');
    listFiles();
  }
}

async function reset() {
  if (!window.confirm('Go back to the demo? Your edits are lost.')) return;
  await forgetHome();
  replaceHome(readTree(FS, demoHome));
  current = null;
  showFirst();
  run();
}

function showFirst() {
  const first = (current && home.has(current) && current) || [...home.keys()].find((p) => /autorun\.zsf$/i.test(p)) || [...home.keys()].find(isScript);
  if (first) openFile(first);
  else listFiles();
}

async function share() {
  const link = `${location.origin}${location.pathname}#home=${await encodeHome(home)}`;
  if (link.length > kMostLinkCharacters) {
    $('share-link').hidden = true;
    Zrn.notice(`This home makes a link of ${(link.length / (1024 * 1024)).toFixed(1)} MiB, over the ` +
      `${kMostLinkCharacters / (1024 * 1024)} MiB a link may hold: save it with Download instead.`);
    return;
  }
  const field = $('share-link');
  field.hidden = false;
  field.value = link;
  field.select();
  try {
    await navigator.clipboard.writeText(link);
    Zrn.notice('The link to this home is copied.');
  } catch (error) {
    Zrn.notice('The link to this home is in the field under the buttons.');
  }
}

function download() {
  const blob = new Blob([zipHome(home)], { type: 'application/zip' });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = 'zarno-home.zip';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

async function drop(event) {
  event.preventDefault();
  if (!home || Zrn.isReplay) return;
  await openFiles(await droppedFiles(event.dataTransfer), 'the drop');
}

// Files the visitor brings ([relative path, File] pairs): a .zip, a folder,
// scripts, icons or pictures, through the gate.
async function openFiles(pairs, what) {
  try {
    const dropped = await filesFromDrop(pairs, iconFromPng);
    const notice = refusedNotice(what, dropped.refused);
    if (!dropped.files.size) {
      Zrn.notice(notice || `Nothing in ${what} is a script, an icon, a picture or a .zip.`);
      return;
    }
    const next = dropped.replace ? new Map() : new Map(home);
    for (const [path, bytes] of dropped.files) {
      const problem = newPathProblem(next, path);
      if (problem) dropped.refused.push({ path, reason: problem });
      else next.set(path, bytes);
    }
    const gated = gateHome(next);
    if (dropped.replace) replaceHome(gated.files);
    else home = gated.files;
    Zrn.notice(refusedNotice(what, [...dropped.refused, ...gated.refused]));
    changed();
    current = null;
    showFirst();
    setEditorOpen(true);
    Zrn.restart();
  } catch (error) {
    Zrn.notice(`${what[0].toUpperCase()}${what.slice(1)} cannot be read: ${error.message}`);
  }
}

function setEditorOpen(open) {
  if (!open && designer.active()) designer.close(true);  // its panel goes with the pane
  document.body.classList.toggle('editing', open);
  $('editor').hidden = !open;
  if (open) showEditor();
  $('editor-toggle').setAttribute('aria-pressed', String(open));
  if (!Zrn.isReplay) localStorage.setItem('zrn-editor', open ? 'open' : '');
  window.dispatchEvent(new Event('resize'));  // the screen refits beside the pane
}

function listen() {
  $('editor-toggle').addEventListener('click', () => setEditorOpen($('editor').hidden));
  $('run').addEventListener('click', run);
  $('design').addEventListener('click', design);
  $('new-file').addEventListener('click', newFile);
  $('rename-file').addEventListener('click', renameFile);
  $('delete-file').addEventListener('click', deleteFile);
  $('reset-home').addEventListener('click', reset);
  $('share-home').addEventListener('click', share);
  $('download-home').addEventListener('click', download);
  window.addEventListener('hashchange', linkArrived);
  if (!Zrn.isReplay) {
    $('open-files').hidden = false;
    $('open-files').addEventListener('click', () => $('open-files-input').click());
    $('open-files-input').addEventListener('change', pickerChose);
    if ('webkitdirectory' in $('open-folder-input')) {
      $('open-folder').hidden = false;
      $('open-folder').addEventListener('click', () => $('open-folder-input').click());
      $('open-folder-input').addEventListener('change', pickerChose);
    }
  }
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', drop);
  let open = false;
  try {
    open = !Zrn.isReplay && localStorage.getItem('zrn-editor') === 'open';
  } catch (error) {
    // No storage: the pane starts closed.
  }
  setEditorOpen(open);
}

listen();
Zrn.onFilesChanged = filesChanged;
// A change made just before the visitor leaves is kept all the same.
window.addEventListener('pagehide', settled);
Zrn.playground = {
  prepareStart, ready, home: () => home, check, settled,
  // What the editor finds in the file at PATH of the home, as it stands
  // (its lines as the editor splits them).
  checkFile: (path) => check(textOf(home.get(path)).replace(/\r\n?/g, '\n'), path), editorText: () => (editor ? editor.text() : ''),
};
