// The one hook through which components read a store: they re-render when its value changes.
import { useSyncExternalStore } from 'preact/compat';
import type { Store } from './store';

// Takes anything that can be read and watched, so read-only views of a store (the clip list) fit too.
export function useStore<T>(store: Pick<Store<T>, 'get' | 'subscribe'>): T {
  return useSyncExternalStore(store.subscribe, store.get);
}
