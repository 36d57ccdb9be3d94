// The clip list: one store for the whole page, changed only through `apply`, written whole after every change.
import { capUnpinned, type Clip } from '../records';
import { createStore, type Store } from '../state';
import { saveLocalClips } from '../storage';

export { CLIP_LIST_CAP } from '../records';

export type ClipList = readonly Clip[];

export interface ClipListStore {
  get(): ClipList;
  subscribe(listener: (clips: ClipList) => void): () => void;
  // Applies the change to the list as it is now, keeps the pinned clips and 250 unpinned ones
  // (see capUnpinned) and persists the result.
  apply(change: (current: ClipList) => ClipList): void;
  // Writes the list again as it is (how it is stored changed, not the list).
  rewrite(): void;
}

// `admit` sees every change before it is kept (the image store adopts its references there).
export function createClipListStore(
  initial: ClipList,
  persist: (clips: ClipList) => void = saveLocalClips,
  admit: (before: ClipList, next: ClipList) => ClipList = (_before, next) => next,
): ClipListStore {
  const store: Store<ClipList> = createStore(capUnpinned(initial));
  return {
    get: store.get,
    subscribe: store.subscribe,
    apply(change) {
      const before = store.get();
      const next = admit(before, change(before));
      if (next === before) return;
      const capped = capUnpinned(next);
      store.update(() => capped);
      persist(capped);
    },
    rewrite: () => persist(store.get()),
  };
}
