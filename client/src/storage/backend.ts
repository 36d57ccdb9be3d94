// The key-value store behind the records: the web view's localStorage, or one a test puts in its place.

export type KeyValueStore = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

let injected: KeyValueStore | null = null;

// Replaces the store for every record (tests run in Node, which has no localStorage); null restores it.
export function replaceKeyValueStore(store: KeyValueStore | null): void {
  injected = store;
}

export function keyValueStore(): KeyValueStore {
  return injected ?? window.localStorage;
}

// Reads a key as JSON. Answers undefined when the key is absent or its text is not valid JSON,
// so callers treat both as "absent"; a stored JSON null comes back as null.
export function readJson(key: string): unknown {
  const text = keyValueStore().getItem(key);
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}
