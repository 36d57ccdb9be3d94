// Where each row of the virtual list sits and which rows a scroll position shows: rows have a fixed
// height per kind (component rows carry a line of copy buttons), so no row is measured one by one.
import type { Clip } from '../records';

export interface RowMetrics {
  row: number;
  // A component clip's row, with its copy buttons.
  snipRow: number;
  // The space below each row.
  gap: number;
}

export interface RowLayout {
  // tops[i] is row i's offset from the top of the list; tops[length] is the height of them all.
  tops: Float64Array;
  heights: Float64Array;
}

export function rowHeight(clip: Clip, metrics: RowMetrics): number {
  return clip.clip_type === 'component' ? metrics.snipRow : metrics.row;
}

export function layoutRows(clips: readonly Clip[], metrics: RowMetrics): RowLayout {
  const tops = new Float64Array(clips.length + 1);
  const heights = new Float64Array(clips.length);
  let top = 0;
  clips.forEach((clip, at) => {
    tops[at] = top;
    heights[at] = rowHeight(clip, metrics);
    top += heights[at]! + metrics.gap;
  });
  tops[clips.length] = Math.max(0, top - (clips.length > 0 ? metrics.gap : 0));
  return { tops, heights };
}

// The first row whose bottom lies below `offset`.
function rowAt(layout: RowLayout, offset: number): number {
  let low = 0;
  let high = layout.heights.length;
  while (low < high) {
    const mid = (low + high) >> 1;
    if (layout.tops[mid]! + layout.heights[mid]! <= offset) low = mid + 1;
    else high = mid;
  }
  return low;
}

// The rows [start, end) to build for the viewport at `scrollTop`, with `overscan` more on each side.
export function visibleRows(
  layout: RowLayout,
  scrollTop: number,
  viewport: number,
  overscan: number,
): { start: number; end: number } {
  const count = layout.heights.length;
  const first = rowAt(layout, scrollTop);
  const last = rowAt(layout, scrollTop + viewport);
  return { start: Math.max(0, first - overscan), end: Math.min(count, last + 1 + overscan) };
}

// The scroll position that brings row `index` into view at the nearest edge; `scrollTop` when it
// is in view already or there is no such row.
export function scrollToShow(
  layout: RowLayout,
  index: number,
  scrollTop: number,
  viewport: number,
): number {
  if (index < 0 || index >= layout.heights.length) return scrollTop;
  const top = layout.tops[index]!;
  const bottom = top + layout.heights[index]!;
  // A row taller than the view shows its beginning.
  if (top < scrollTop || bottom - top > viewport) return top;
  if (bottom > scrollTop + viewport) return Math.max(0, bottom - viewport);
  return scrollTop;
}
