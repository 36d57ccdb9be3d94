// An import merged into the clip list: content the list holds already is not added again, and
// the clips new to it fill only the room the list has.
import { storedImageOf } from '../images';
import { CLIP_LIST_CAP, copiedAt, type Clip } from '../records';
import type { ClipList } from '../capture';
import { sortForLiveMerge } from '../sync';

export interface ImportMerge {
  list: ClipList;
  // Imported clips new to the list.
  added: readonly Clip[];
  // Clips of the list that took an imported copy's pin or later copy time.
  updated: readonly Clip[];
  // Imported clips the list held already as they are.
  unchanged: number;
  // Imported clips left out: the list keeps CLIP_LIST_CAP clips that are not pinned.
  overCap: number;
}

// The same content: the same content hash, or for pictures the same stored image (a picture from
// the service has a content hash of its own).
function identities(clip: Clip): string[] {
  const keys = [`hash:${clip.content_hash}`];
  const fingerprint = storedImageOf(clip);
  if (fingerprint) keys.push(`image:${fingerprint}`);
  return keys;
}

// `held` with what `copy` adds: a pin on either side stays, and the later copy time wins.
function combined(held: Clip, copy: Clip): Clip {
  const pinned = held.is_pinned || copy.is_pinned;
  const later = copiedAt(copy) > copiedAt(held);
  if (pinned === held.is_pinned && !later) return held;
  return {
    ...held,
    is_pinned: pinned,
    last_copied_at: later ? copy.last_copied_at : held.last_copied_at,
  };
}

// Merges `imported` into `list`: a clip with content the list holds updates that clip; the others
// are added, every pinned one and, newest first, as many unpinned ones as fit under `cap` — no
// clip of the list is ever pushed out. The result is in the live order (pinned first, then the
// latest copy); the same list when nothing changes.
export function mergeImported(
  list: ClipList,
  imported: readonly Clip[],
  cap: number = CLIP_LIST_CAP,
): ImportMerge {
  // Copies of one content within the file become one clip first.
  const fresh: Clip[] = [];
  const freshAt = new Map<string, number>();
  for (const clip of imported) {
    const at = identities(clip)
      .map((key) => freshAt.get(key))
      .find((found) => found !== undefined);
    if (at === undefined) {
      for (const key of identities(clip)) freshAt.set(key, fresh.length);
      fresh.push(clip);
    } else {
      fresh[at] = combined(fresh[at]!, clip);
    }
  }

  const listedAt = new Map<string, number>();
  list.forEach((clip, at) => {
    for (const key of identities(clip)) if (!listedAt.has(key)) listedAt.set(key, at);
  });
  const next = list.slice();
  const updated: Clip[] = [];
  const candidates: Clip[] = [];
  let unchanged = 0;
  for (const clip of fresh) {
    const at = identities(clip)
      .map((key) => listedAt.get(key))
      .find((found) => found !== undefined);
    if (at === undefined) {
      candidates.push(clip);
      continue;
    }
    const merged = combined(next[at]!, clip);
    if (merged === next[at]) {
      unchanged += 1;
    } else {
      next[at] = merged;
      updated.push(merged);
    }
  }

  let room = cap - next.filter((clip) => !clip.is_pinned).length;
  const added: Clip[] = candidates.filter((clip) => clip.is_pinned);
  const unpinned = candidates
    .filter((clip) => !clip.is_pinned)
    .sort((a, b) => copiedAt(b) - copiedAt(a));
  for (const clip of unpinned) {
    if (room <= 0) break;
    added.push(clip);
    room -= 1;
  }
  const overCap = candidates.length - added.length;
  if (added.length === 0 && updated.length === 0) {
    return { list, added, updated, unchanged, overCap };
  }
  return { list: sortForLiveMerge([...next, ...added]), added, updated, unchanged, overCap };
}
