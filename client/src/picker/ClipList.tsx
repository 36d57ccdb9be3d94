// The scrolling list of clips. Every clip of the list keeps its row, and the rows the filters leave
// out are only hidden: a keystroke then shows and hides rows instead of building them again, which
// costs far more than a frame for a full list. The selected row is kept in view.
import { useLayoutEffect, useRef } from 'preact/hooks';
import type { Clip, Collection } from '../records';
import { ClipRow } from './ClipRow';
import type { RowOperations } from './RowActions';

export interface ClipListProps {
  // The whole clip list, in its order.
  clips: readonly Clip[];
  // Each listed clip's index in the filtered list; a clip not in it is hidden.
  positions: ReadonlyMap<Clip, number>;
  selectedIndex: number;
  copiedClipId: string | null;
  collections: readonly Collection[];
  // The clock reading every row's age is worked out from.
  now: number;
  operations: RowOperations;
  // Changes whenever the selection should be brought into view again.
  scrollKey: string;
}

export function ClipList(props: ClipListProps) {
  const list = useRef<HTMLDivElement>(null);
  const { selectedIndex, scrollKey, positions } = props;
  useLayoutEffect(() => {
    const row = list.current?.querySelector(`[data-idx="${selectedIndex}"]`);
    row?.scrollIntoView({ block: 'nearest' });
  }, [selectedIndex, scrollKey]);
  return (
    <div class="clip-list" role="listbox" ref={list} hidden={positions.size === 0}>
      {props.clips.map((clip) => {
        const index = positions.get(clip) ?? -1;
        return (
          <ClipRow
            key={clip.id}
            clip={clip}
            index={index}
            selected={index >= 0 && index === selectedIndex}
            copied={clip.id === props.copiedClipId}
            collections={props.collections}
            now={props.now}
            operations={props.operations}
          />
        );
      })}
    </div>
  );
}
