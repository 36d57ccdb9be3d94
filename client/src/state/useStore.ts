// The one hook through which components read a store: they re-render when its value changes.
import { useSyncExternalStore } from 'preact/compat';
import type { Store } from './store';

export function useStore<T>(store: Store<T>): T {
  return useSyncExternalStore(store.subscribe, store.get);
}
