// Browser preview: a non-extractable AES-GCM key made once and kept in IndexedDB, never exported.
import { request } from './indexedDb';

const DATABASE = 'ferrowyn_desktop_keys';
const STORE = 'keys';
const ENTRY = 'session_v1';

function openDatabase(): Promise<IDBDatabase> {
  const open = indexedDB.open(DATABASE, 1);
  open.onupgradeneeded = () => {
    open.result.createObjectStore(STORE);
  };
  return request(open);
}

// Rejects when IndexedDB is unavailable (a private window may refuse it).
export async function browserStorageKey(): Promise<CryptoKey> {
  const db = await openDatabase();
  try {
    const found: unknown = await request(db.transaction(STORE).objectStore(STORE).get(ENTRY));
    if (found instanceof CryptoKey) return found;
    const key = await crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false, [
      'encrypt',
      'decrypt',
    ]);
    // `add` fails if another page stored a key first; then that one is the key.
    try {
      await request(db.transaction(STORE, 'readwrite').objectStore(STORE).add(key, ENTRY));
      return key;
    } catch {
      const winner: unknown = await request(db.transaction(STORE).objectStore(STORE).get(ENTRY));
      if (winner instanceof CryptoKey) return winner;
      throw new Error('no session key in IndexedDB');
    }
  } finally {
    db.close();
  }
}
