// The scrolling list of filtered clips; the selected row is kept in view.
import { useLayoutEffect, useRef } from 'preact/hooks';
import type { Clip, Collection } from '../records';
import { ClipRow } from './ClipRow';
import type { RowOperations } from './RowActions';

export interface ClipListProps {
  clips: readonly Clip[];
  selectedIndex: number;
  copiedClipId: string | null;
  collections: readonly Collection[];
  now: () => number;
  operations: RowOperations;
  // Changes whenever the selection should be brought into view again.
  scrollKey: string;
}

export function ClipList(props: ClipListProps) {
  const list = useRef<HTMLDivElement>(null);
  const { selectedIndex, scrollKey } = props;
  useLayoutEffect(() => {
    const row = list.current?.querySelector(`[data-idx="${selectedIndex}"]`);
    row?.scrollIntoView({ block: 'nearest' });
  }, [selectedIndex, scrollKey]);
  return (
    <div class="clip-list" role="listbox" ref={list}>
      {props.clips.map((clip, index) => (
        <ClipRow
          key={clip.id}
          clip={clip}
          index={index}
          selected={index === selectedIndex}
          copied={clip.id === props.copiedClipId}
          collections={props.collections}
          now={props.now}
          operations={props.operations}
        />
      ))}
    </div>
  );
}
