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
  }));
}

// The kept home as a Map, or null when none is kept (or storage is refused).
export async function loadHome() {
  try {
    const kept = await run('readonly', (store) => store.get(key));
    return kept ? new Map(Object.entries(kept)) : null;
  } catch (error) {
    return null;
  }
}

export async function saveHome(files) {
  try {
    await run('readwrite', (store) => store.put(Object.fromEntries(files), key));
    return true;
  } catch (error) {
    return false;
  }
}

export async function forgetHome() {
  try {
    await run('readwrite', (store) => store.delete(key));
  } catch (error) {
    // Nothing kept, nothing to forget.
  }
}
