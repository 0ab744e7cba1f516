// SPDX-License-Identifier: MIT
// The visitor's home kept in the browser's IndexedDB, so that a reload keeps it.
const database = 'zarno-page';
const table = 'home';
const key = 'files';

function open() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(database, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(table);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function run(mode, act) {
  return open().then((db) => new Promise((resolve, reject) => {
    const transaction = db.transaction(table, mode);
    const request = act(transaction.objectStore(table));
    transaction.oncomplete = () => {
      db.close();
      resolve(request.result);
    };
    transaction.onerror = () => reject(transaction.error);
    // A full disk or quota aborts the transaction rather than failing a request.
    transaction.onabort = () => reject(transaction.error || new Error('the browser stopped it'));
  }));
}

// Whether a home was ever kept, noted where it costs nothing to ask: opening
// IndexedDB the first time in a profile takes about 0.1 s, which a first
// visit should not wait for.
const keptNote = 'zrn-home-kept';
function noted() {
  try {
    return localStorage.getItem(keptNote) !== null;
  } catch (error) {
    return true;  // no note to go by: ask the database
  }
}
function note(kept) {
  try {
    if (kept) localStorage.setItem(keptNote, '1');
    else localStorage.removeItem(keptNote);
  } catch (error) {
    // The database alone says it.
  }
}

// The kept home as a Map, or null when none is kept (or storage is refused).
export async function loadHome() {
  if (!noted()) return null;
  try {
    const kept = await run('readonly', (store) => store.get(key));
    return kept ? new Map(Object.entries(kept)) : null;
  } catch (error) {
    return null;
  }
}

// '' once the home is kept; else why the browser would not keep it.
export async function saveHome(files) {
  try {
    await run('readwrite', (store) => store.put(Object.fromEntries(files), key));
    note(true);
    return '';
  } catch (error) {
    return (error && (error.name === 'QuotaExceededError' ? 'its storage is full' : error.message || error.name)) ||
      'storage refused';
  }
}

export async function forgetHome() {
  try {
    note(false);
    await run('readwrite', (store) => store.delete(key));
  } catch (error) {
    // Nothing kept, nothing to forget.
  }
}
