// Clips the user trashed in the last 15 seconds, by id and by content hash: nothing may bring them back meanwhile.
import type { Clip } from '../records';
import type { Timers } from '../state';

export const RECENTLY_DELETED_MS = 15_000;

export interface RecentlyDeleted {
  // Remembers the clip's id and content hash (when it has one) for 15 seconds; the answer lets
  // them go at once (an undone trash), and does nothing once they expired.
  add(clip: Pick<Clip, 'id' | 'content_hash'>): () => void;
  // Remembers the clip until the answer is called, and from then on for 15 seconds: a deletion
  // on the service that may take longer than that (a whole history cleared).
  hold(clip: Pick<Clip, 'id' | 'content_hash'>): () => void;
  // Lets go at once of every clip remembered with one of these content hashes, its id too: the
  // user brings that content back on purpose (an import).
  letGoOf(hashes: ReadonlySet<string>): void;
  // Whether the clip's id or content hash is remembered now.
  holds(clip: Partial<Pick<Clip, 'id' | 'content_hash'>>): boolean;
  // Forgets everything and cancels the expiries.
  clear(): void;
}

interface Entry {
  hash: string | null;
  letGo(): void;
}

export function createRecentlyDeleted(timers: Timers): RecentlyDeleted {
  // Each value maps to how many trashings hold it, so an early expiry never frees a later one.
  const ids = new Map<string, number>();
  const hashes = new Map<string, number>();
  const entries = new Set<Entry>();
  const expiries = new Set<() => void>();
  const hold = (set: Map<string, number>, value: string) =>
    set.set(value, (set.get(value) ?? 0) + 1);
  const release = (set: Map<string, number>, value: string) => {
    const left = (set.get(value) ?? 1) - 1;
    if (left > 0) set.set(value, left);
    else set.delete(value);
  };
  // Holds the clip now; `letGo` frees it once, `expireLater` starts its 15 s.
  const remember = (clip: Pick<Clip, 'id' | 'content_hash'>) => {
    const hash = clip.content_hash || null;
    hold(ids, clip.id);
    if (hash) hold(hashes, hash);
    let held = true;
    let cancel: (() => void) | null = null;
    const entry: Entry = {
      hash,
      letGo() {
        if (!held) return;
        held = false;
        if (cancel) {
          cancel();
          expiries.delete(cancel);
        }
        entries.delete(entry);
        release(ids, clip.id);
        if (hash) release(hashes, hash);
      },
    };
    entries.add(entry);
    const expireLater = () => {
      if (!held || cancel) return;
      cancel = timers.after(RECENTLY_DELETED_MS, entry.letGo);
      expiries.add(cancel);
    };
    return { letGo: entry.letGo, expireLater };
  };
  return {
    add(clip) {
      const remembered = remember(clip);
      remembered.expireLater();
      return remembered.letGo;
    },
    hold(clip) {
      return remember(clip).expireLater;
    },
    letGoOf(gone) {
      for (const entry of [...entries]) if (entry.hash && gone.has(entry.hash)) entry.letGo();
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
      entries.clear();
      ids.clear();
      hashes.clear();
    },
  };
}
