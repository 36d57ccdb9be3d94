// How many clips the list keeps: 250 that are not pinned, and every pinned clip besides.
import type { Clip } from './clip';

export const CLIP_LIST_CAP = 250;

// A clip made here that the service has not confirmed yet.
export function isLocalClip(clip: Pick<Clip, 'id'>): boolean {
  return clip.id.startsWith('local_');
}

// Keeps every pinned clip and `cap` unpinned ones. Over the cap the last unpinned clips the service
// holds go first, and clips that exist only here only when nothing else is left to drop, so a copy
// is never pushed out before it was uploaded while a confirmed one could go instead. The same list
// when nothing goes.
export function capUnpinned<T extends Clip>(list: readonly T[], cap = CLIP_LIST_CAP): readonly T[] {
  let excess = list.filter((clip) => !clip.is_pinned).length - cap;
  if (excess <= 0) return list;
  const dropped = new Set<number>();
  for (const onlyConfirmed of [true, false]) {
    for (let at = list.length - 1; at >= 0 && excess > 0; at -= 1) {
      const clip = list[at]!;
      if (clip.is_pinned || dropped.has(at) || (onlyConfirmed && isLocalClip(clip))) continue;
      dropped.add(at);
      excess -= 1;
    }
  }
  return list.filter((_, at) => !dropped.has(at));
}
