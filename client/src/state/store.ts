// A value that changes only through `update(current => next)` and tells its subscribers after each change.

export type Dispose = () => void;

export interface Store<T> {
  get(): T;
  // The change is computed from the value current at the moment it is applied; work that awaits
  // calls update after the await instead of writing back a copy taken before it.
  update(change: (current: T) => T): void;
  subscribe(listener: (value: T) => void): Dispose;
}

// Subscribers are told only when the change gave a different value (compared with ===).
export function createStore<T>(initial: T): Store<T> {
  let value = initial;
  const listeners = new Set<(value: T) => void>();
  return {
    get: () => value,
    update(change) {
      const next = change(value);
      if (Object.is(next, value)) return;
      value = next;
      for (const listener of [...listeners]) listener(value);
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}

// Merges the given fields into a record store's value.
export function patch<T extends object>(store: Store<T>, fields: Partial<T>): void {
  store.update((current) => ({ ...current, ...fields }));
}
