// One clip in the list: thumbnail, leading icon and text, the component copies, the meta line and
// the row's buttons. A click copies the clip; moving the pointer over it selects it.
import { Code, Image, LayoutTemplate, Link, Lock } from 'lucide-preact';
import { memo } from 'preact/compat';
import type { Clip, Collection } from '../records';
import { relativeTime } from './relativeTime';
import { RowActions, SnipActions, type RowOperations } from './RowActions';
import { RowMeta } from './RowMeta';
import { rowView, sameRowClip, type LeadIcon } from './rowView';

export interface ClipRowProps {
  clip: Clip;
  // The row's place in the listed clips, how many are listed, and its offset in the list.
  index: number;
  count: number;
  top: number;
  selected: boolean;
  copied: boolean;
  collections: readonly Collection[];
  now: number;
  operations: RowOperations;
}

type RowBodyProps = Omit<ClipRowProps, 'index' | 'count' | 'top' | 'selected' | 'now'> & {
  age: string;
};

const LEAD_ICONS: Record<LeadIcon, typeof Lock> = {
  lock: Lock,
  layout: LayoutTemplate,
  code: Code,
  link: Link,
  image: Image,
};

function RowBodyView({ clip, copied, collections, age, operations }: RowBodyProps) {
  const view = rowView(clip, collections);
  const Icon = view.icon ? LEAD_ICONS[view.icon] : null;
  return (
    <>
      {view.thumbnail && (
        <img class="clip-thumb" src={view.thumbnail} alt="" draggable={false} decoding="async" />
      )}
      <div class="clip-main">
        <div class="fw-clip-line">
          {view.swatch && <span class="color-swatch" style={{ backgroundColor: view.swatch }} />}
          {Icon && <Icon class="fw-lead-icon" size={14} aria-hidden="true" />}
          <span class={view.mono ? 'clip-content mono' : 'clip-content'}>{view.text}</span>
        </div>
        {clip.clip_type === 'component' && <SnipActions clip={clip} operations={operations} />}
        <RowMeta view={view} age={age} />
      </div>
      <RowActions
        clip={clip}
        copied={copied}
        encryptable={view.encryptable}
        operations={operations}
      />
    </>
  );
}

// The row's content does not depend on its place, so moving or selecting a row leaves it as it
// is; nor does an equal copy of its clip, nor a new clock reading that leaves its age.
const RowBody = memo(RowBodyView, (before, after) => {
  const { clip, ...rest } = after;
  return (
    sameRowClip(before.clip, clip) &&
    (Object.keys(rest) as (keyof typeof rest)[]).every((key) => before[key] === rest[key])
  );
});

function ClipRowView({ index, count, top, selected, now, ...body }: ClipRowProps) {
  const { clip, operations } = body;
  const classes = ['clip-card'];
  if (clip.clip_type === 'component') classes.push('fw-snip-row');
  if (selected) classes.push('selected');
  return (
    <div
      class={classes.join(' ')}
      style={{ top: `${top}px` }}
      data-idx={index}
      role="option"
      aria-selected={selected}
      aria-posinset={index + 1}
      aria-setsize={count}
      onClick={(event) => operations.copy(clip, event.shiftKey)}
      // Pointer movement, not entering: a list scrolled by the keyboard under a resting pointer
      // keeps the keyboard's selection.
      onMouseMove={() => {
        if (!selected) operations.hover(index);
      }}
    >
      <RowBody {...body} age={relativeTime(clip, now)} />
    </div>
  );
}

export const ClipRow = memo(ClipRowView);
