// The merge of a full sync: the clips only this device has and the service's clips, in copy order.
import type { ClipList, RecentlyDeleted } from '../capture';
import { isLocalClip } from '../capture';
import type { Clip } from '../records';
import { sortForLiveMerge } from './sort';

export interface MergedSync {
  list: ClipList;
  // The fetched clips that made it into the list (those not trashed here in the last 15 s).
  kept: readonly Clip[];
}

type Trashed = RecentlyDeleted['holds'];

export interface MergeOptions {
  // The service clips that reached the list while the fetch was on its way (an upload's answer, a
  // realtime insert): the answer cannot hold them yet, so they stay instead of vanishing until the
  // next sync.
  arrivedDuringFetch?: (clip: Clip) => boolean;
  // The fetched form of a clip as the list keeps it (a pin made here before the upload stays).
  adopt?: (fetched: Clip) => Clip;
}

// Every service clip of `current` is replaced by the fetched ones, and the local clips the fetch does
// not answer for stay. The result is in the live order (pinned first, then the latest copy), so a
// backlog uploaded in batches never lands below older clips; the list store applies the cap.
export function mergeFullSync(
  current: ClipList,
  fetched: readonly Clip[],
  trashed: Trashed,
  options: MergeOptions = {},
): MergedSync {
  const arrivedDuringFetch = options.arrivedDuringFetch ?? (() => false);
  const adopt = options.adopt ?? ((clip: Clip) => clip);
  const kept = fetched.filter((clip) => !trashed(clip)).map(adopt);
  const keptIds = new Set(kept.map((clip) => clip.id));
  const keptHashes = new Set(kept.map((clip) => clip.content_hash));
  const newerHere = current.filter(
    (clip) =>
      (isLocalClip(clip) || arrivedDuringFetch(clip)) &&
      !keptIds.has(clip.id) &&
      !keptHashes.has(clip.content_hash) &&
      !trashed(clip),
  );
  return { list: sortForLiveMerge([...newerHere, ...kept]), kept };
}
