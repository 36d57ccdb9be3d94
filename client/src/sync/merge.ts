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
// `arrivedDuringFetch` names the service clips that reached the list while the fetch was on its
// way (an upload's answer, a realtime insert): the answer cannot hold them yet, so they stay, in
// front, instead of vanishing until the next sync.
export function mergeFullSync(
  current: ClipList,
  fetched: readonly Clip[],
  trashed: Trashed,
  arrivedDuringFetch: (clip: Clip) => boolean = () => false,
): MergedSync {
  const kept = fetched.filter((clip) => !trashed(clip));
  const keptIds = new Set(kept.map((clip) => clip.id));
  const keptHashes = new Set(kept.map((clip) => clip.content_hash));
  const newerHere = current.filter(
    (clip) =>
      (isLocalClip(clip) || arrivedDuringFetch(clip)) &&
      !keptIds.has(clip.id) &&
      !keptHashes.has(clip.content_hash) &&
      !trashed(clip),
  );
  return { list: [...newerHere, ...kept], kept };
}
