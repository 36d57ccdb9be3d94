// The order realtime merges put the list in: pinned first, then the most recently copied.
import type { ClipList } from '../capture';
import type { Clip } from '../records';

function copiedAt(clip: Clip): number {
  const time = Date.parse(clip.last_copied_at || clip.created_at);
  return Number.isNaN(time) ? -Infinity : time;
}

function compare(a: Clip, b: Clip): number {
  if (a.is_pinned !== b.is_pinned) return a.is_pinned ? -1 : 1;
  const later = copiedAt(b) - copiedAt(a);
  return Number.isNaN(later) ? 0 : later;
}

// A stable sort: clips that compare equal keep their order. Times that do not parse count as oldest.
export function sortForLiveMerge(list: ClipList): ClipList {
  return [...list].sort(compare);
}
