// The clip list: one store for the whole page, changed only through `apply`, written whole after every change.
import type { Clip } from '../records';
import { createStore, type Store } from '../state';
import { saveLocalClips } from '../storage';

export const CLIP_LIST_CAP = 250;

export type ClipList = readonly Clip[];

export interface ClipListStore {
  get(): ClipList;
  subscribe(listener: (clips: ClipList) => void): () => void;
  // Applies the change to the list as it is now, keeps the first 250 and persists the result.
  apply(change: (current: ClipList) => ClipList): void;
}

// `admit` sees every change before it is kept (the image store adopts its references there).
export function createClipListStore(
  initial: ClipList,
  persist: (clips: ClipList) => void = saveLocalClips,
  admit: (before: ClipList, next: ClipList) => ClipList = (_before, next) => next,
): ClipListStore {
  const store: Store<ClipList> = createStore(initial.slice(0, CLIP_LIST_CAP));
  return {
    get: store.get,
    subscribe: store.subscribe,
    apply(change) {
      const before = store.get();
      const next = admit(before, change(before));
      if (next === before) return;
      const capped = next.length > CLIP_LIST_CAP ? next.slice(0, CLIP_LIST_CAP) : next;
      store.update(() => capped);
      persist(capped);
    },
  };
}
