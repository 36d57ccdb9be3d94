// A control with a tooltip bubble, shown while the pointer is over it or it has the focus. The
// bubble lives at the end of the document, placed against the window, so that neither the
// scrolling list nor a row's containment cuts it off.
import type { ComponentChildren } from 'preact';
import { createPortal } from 'preact/compat';
import { useRef, useState } from 'preact/hooks';

export interface TipProps {
  text: string;
  side: 'top' | 'bottom';
  children: ComponentChildren;
}

interface Place {
  left: number;
  top: number;
}

export function Tip({ text, side, children }: TipProps) {
  const wrap = useRef<HTMLSpanElement>(null);
  const [place, setPlace] = useState<Place | null>(null);
  const show = () => {
    const box = wrap.current?.getBoundingClientRect();
    if (box)
      setPlace({ left: box.left + box.width / 2, top: side === 'top' ? box.top : box.bottom });
  };
  const hide = () => setPlace(null);
  return (
    <span
      class="fw-tip-wrap"
      ref={wrap}
      onMouseEnter={show}
      onMouseLeave={hide}
      onFocusIn={show}
      onFocusOut={hide}
    >
      {children}
      {place &&
        createPortal(
          <span
            class={`fw-tip-bubble fw-tip-fixed ${side}`}
            role="tooltip"
            style={{ left: `${place.left}px`, top: `${place.top}px` }}
          >
            {text}
          </span>,
          document.body,
        )}
    </span>
  );
}

export interface IconButtonProps {
  tip: string;
  class?: string;
  onPress(event: MouseEvent): void;
  children: ComponentChildren;
}

// An icon button inside a row: its press never counts as a click on the row.
export function IconButton({ tip, class: extra, onPress, children }: IconButtonProps) {
  return (
    <Tip text={tip} side="top">
      <button
        type="button"
        class={extra ? `icon-btn ${extra}` : 'icon-btn'}
        aria-label={tip}
        onClick={(event) => {
          event.stopPropagation();
          onPress(event);
        }}
      >
        {children}
      </button>
    </Tip>
  );
}
