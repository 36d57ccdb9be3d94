// The scrolling list of clips, built only where it is in view: the rows the viewport shows and a
// few on each side, placed by their fixed heights, so a keystroke or a scroll builds a dozen rows
// or so whatever the history holds. Moving the selection scrolls its row in at the nearest edge.
import { useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { Clip, Collection } from '../records';
import { ClipRow } from './ClipRow';
import { layoutRows, scrollToShow, visibleRows, type RowMetrics } from './listWindow';
import type { RowOperations } from './RowActions';

// Rows built beyond each edge of the viewport, so a wheel turn finds them drawn.
const OVERSCAN = 3;
// The viewport and row heights assumed before the list has been laid out once.
const UNMEASURED_VIEWPORT = 600;
const UNMEASURED_METRICS: RowMetrics = { row: 78, snipRow: 106, gap: 6 };

export interface ClipListProps {
  // The listed clips, in their order.
  clips: readonly Clip[];
  selectedIndex: number;
  copiedClipId: string | null;
  collections: readonly Collection[];
  // The clock reading every row's age is worked out from.
  now: number;
  operations: RowOperations;
  compact: boolean;
  // Changes whenever the selection should be brought into view again.
  scrollKey: string;
}

function cssPixels(style: CSSStyleDeclaration, name: string, fallback: number): number {
  const value = Number.parseFloat(style.getPropertyValue(name));
  return Number.isFinite(value) && value > 0 ? value : fallback;
}

// The style sheet holds the row heights of each density; they are read once per density.
function readMetrics(list: HTMLElement): RowMetrics {
  const style = getComputedStyle(list);
  return {
    row: cssPixels(style, '--fw-row-height', UNMEASURED_METRICS.row),
    snipRow: cssPixels(style, '--fw-snip-row-height', UNMEASURED_METRICS.snipRow),
    gap: cssPixels(style, '--fw-row-gap', UNMEASURED_METRICS.gap),
  };
}

export function ClipList(props: ClipListProps) {
  const { clips, selectedIndex, scrollKey, compact } = props;
  const list = useRef<HTMLDivElement>(null);
  const [metrics, setMetrics] = useState<RowMetrics | null>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [viewport, setViewport] = useState(0);
  // The list's scroll position as its scroll events and this component's own moves left it:
  // reading it back from the element would lay the page out in the middle of a keystroke.
  const scrolled = useRef(0);

  useLayoutEffect(() => {
    const element = list.current;
    if (!element) return;
    setMetrics(readMetrics(element));
    setViewport(element.clientHeight);
    const observer = new ResizeObserver(() => setViewport(element.clientHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, [compact]);

  const layout = useMemo(() => layoutRows(clips, metrics ?? UNMEASURED_METRICS), [clips, metrics]);

  // Placed before the paint: the list's own scroll event would draw the new rows a frame late.
  useLayoutEffect(() => {
    const element = list.current;
    if (!element || viewport === 0) return;
    const wanted = scrollToShow(layout, selectedIndex, scrolled.current, viewport);
    if (wanted === scrolled.current) return;
    element.scrollTop = wanted;
    scrolled.current = element.scrollTop;
    setScrollTop(scrolled.current);
    // A new layout alone is no reason: a list changed by sync keeps where the user scrolled to.
  }, [selectedIndex, scrollKey, metrics, viewport]);

  const { start, end } = visibleRows(layout, scrollTop, viewport || UNMEASURED_VIEWPORT, OVERSCAN);
  const rows = [];
  for (let index = start; index < end; index += 1) {
    const clip = clips[index]!;
    rows.push(
      <ClipRow
        key={clip.id}
        clip={clip}
        index={index}
        count={clips.length}
        top={layout.tops[index]!}
        selected={index === selectedIndex}
        copied={clip.id === props.copiedClipId}
        collections={props.collections}
        now={props.now}
        operations={props.operations}
      />,
    );
  }
  return (
    <div
      class={compact ? 'clip-list compact' : 'clip-list'}
      role="listbox"
      ref={list}
      hidden={clips.length === 0}
      onScroll={(event) => {
        scrolled.current = event.currentTarget.scrollTop;
        setScrollTop(scrolled.current);
      }}
    >
      <div class="fw-list-space" style={{ height: `${layout.tops[clips.length]}px` }}>
        {rows}
      </div>
    </div>
  );
}
