// Clips the user trashed in the last 15 seconds, by id and by content hash: nothing may bring them back meanwhile.
import type { Clip } from '../records';
import type { Timers } from '../state';

export const RECENTLY_DELETED_MS = 15_000;

export interface RecentlyDeleted {
  // Remembers the clip's id and content hash (when it has one) for 15 seconds; the answer lets
  // them go at once (an undone trash), and does nothing once they expired.
  add(clip: Pick<Clip, 'id' | 'content_hash'>): () => void;
  // Whether the clip's id or content hash is remembered now.
  holds(clip: Partial<Pick<Clip, 'id' | 'content_hash'>>): boolean;
  // Forgets everything and cancels the expiries.
  clear(): void;
}

export function createRecentlyDeleted(timers: Timers): RecentlyDeleted {
  // Each value maps to how many trashings hold it, so an early expiry never frees a later one.
  const ids = new Map<string, number>();
  const hashes = new Map<string, number>();
  const expiries = new Set<() => void>();
  const hold = (set: Map<string, number>, value: string) =>
    set.set(value, (set.get(value) ?? 0) + 1);
  const release = (set: Map<string, number>, value: string) => {
    const left = (set.get(value) ?? 1) - 1;
    if (left > 0) set.set(value, left);
    else set.delete(value);
  };
  return {
    add(clip) {
      const hash = clip.content_hash || null;
      hold(ids, clip.id);
      if (hash) hold(hashes, hash);
      let held = true;
      const letGo = () => {
        if (!held) return;
        held = false;
        expiries.delete(cancel);
        release(ids, clip.id);
        if (hash) release(hashes, hash);
      };
      const cancel = timers.after(RECENTLY_DELETED_MS, letGo);
      expiries.add(cancel);
      return () => {
        cancel();
        letGo();
      };
    },
    holds(clip) {
      return (
        (clip.id !== undefined && ids.has(clip.id)) ||
        (!!clip.content_hash && hashes.has(clip.content_hash))
      );
    },
    clear() {
      for (const cancel of expiries) cancel();
      expiries.clear();
      ids.clear();
      hashes.clear();
    },
  };
}
