// The merge of a full sync: the clips only this device has, then the service's clips as it sent them.
import type { ClipList, RecentlyDeleted } from '../capture';
import { isLocalClip } from '../capture';
import type { Clip } from '../records';

export interface MergedSync {
  list: ClipList;
  // The fetched clips that made it into the list (those not trashed here in the last 15 s).
  kept: readonly Clip[];
}

type Trashed = RecentlyDeleted['holds'];

// Every service clip of `current` is replaced by the fetched ones; the list is not re-sorted.
export function mergeFullSync(
  current: ClipList,
  fetched: readonly Clip[],
  trashed: Trashed,
): MergedSync {
  const kept = fetched.filter((clip) => !trashed(clip));
  const keptHashes = new Set(kept.map((clip) => clip.content_hash));
  const localOnly = current.filter(
    (clip) => isLocalClip(clip) && !keptHashes.has(clip.content_hash) && !trashed(clip),
  );
  return { list: [...localOnly, ...kept], kept };
}
