// The order realtime merges put the list in: pinned first, then the most recently copied.
import type { ClipList } from '../capture';
import { copiedAt, type Clip } from '../records';

function compare(a: Clip, b: Clip): number {
  if (a.is_pinned !== b.is_pinned) return a.is_pinned ? -1 : 1;
  const later = copiedAt(b) - copiedAt(a);
  return Number.isNaN(later) ? 0 : later;
}

// A stable sort: clips that compare equal keep their order. Times that do not parse count as oldest.
export function sortForLiveMerge(list: ClipList): ClipList {
  return [...list].sort(compare);
}
