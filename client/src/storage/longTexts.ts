// Texts too long to sync are kept in IndexedDB by content hash, outside the clip list's record:
// local storage holds about 5 million characters for the whole page, a handful of such texts.
// The list's record holds a text in full until IndexedDB has confirmed it, so none is ever held
// only by a write still on its way.
import { request } from './indexedDb';

export interface LongTextStore {
  put(hash: string, text: string): Promise<void>;
  // The texts found among `hashes`; the others are left out.
  get(hashes: readonly string[]): Promise<Map<string, string>>;
  // Removes every text whose hash is not in `hashes`.
  keepOnly(hashes: ReadonlySet<string>): Promise<void>;
}

const DATABASE = 'ferrowyn_desktop_long_texts_v1';
const STORE = 'texts';

function done(transaction: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error ?? new Error('IndexedDB write failed'));
    transaction.onabort = () => reject(transaction.error ?? new Error('IndexedDB write aborted'));
  });
}

function indexedDbStore(): LongTextStore {
  let opened: Promise<IDBDatabase> | null = null;
  const database = () => {
    opened ??= (() => {
      const open = indexedDB.open(DATABASE, 1);
      open.onupgradeneeded = () => open.result.createObjectStore(STORE);
      const pending = request(open);
      // A failed open is tried again next time.
      pending.catch(() => (opened = null));
      return pending;
    })();
    return opened;
  };
  return {
    async put(hash, text) {
      const transaction = (await database()).transaction(STORE, 'readwrite');
      transaction.objectStore(STORE).put(text, hash);
      await done(transaction);
    },
    async get(hashes) {
      const store = (await database()).transaction(STORE).objectStore(STORE);
      const found = new Map<string, string>();
      const texts = await Promise.all(hashes.map((hash) => request<unknown>(store.get(hash))));
      texts.forEach((text, at) => {
        if (typeof text === 'string') found.set(hashes[at]!, text);
      });
      return found;
    },
    async keepOnly(hashes) {
      const transaction = (await database()).transaction(STORE, 'readwrite');
      const store = transaction.objectStore(STORE);
      const keys = await request(store.getAllKeys());
      for (const key of keys) if (typeof key !== 'string' || !hashes.has(key)) store.delete(key);
      await done(transaction);
    },
  };
}

let injected: LongTextStore | null | undefined;
let platform: LongTextStore | null | undefined;
// Hashes whose text IndexedDB holds: the list's record may leave those out.
const confirmed = new Set<string>();

// Puts another store in place (tests in Node have no IndexedDB; null: none at all), and forgets
// what the previous one confirmed; undefined restores the platform's.
export function replaceLongTextStore(store: LongTextStore | null | undefined): void {
  injected = store;
  confirmed.clear();
}

// None where the page has no IndexedDB: the list's record then keeps every text in full.
export function longTextStore(): LongTextStore | null {
  if (injected !== undefined) return injected;
  platform ??= typeof indexedDB === 'undefined' ? null : indexedDbStore();
  return platform;
}

export function isLongTextConfirmed(hash: string): boolean {
  return confirmed.has(hash);
}

export function confirmLongText(hash: string): void {
  confirmed.add(hash);
}

// Forgets the confirmations of every hash but `kept`, before their texts are removed: a clip
// that comes back with one of those texts is held in full until IndexedDB has it again.
export function forgetLongTextConfirmations(kept: ReadonlySet<string>): void {
  for (const hash of confirmed) if (!kept.has(hash)) confirmed.delete(hash);
}
