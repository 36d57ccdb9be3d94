// A control with a tooltip bubble, shown while the pointer is over it or it has the focus.
import type { ComponentChildren } from 'preact';

export interface TipProps {
  text: string;
  placement?: 'top' | 'bottom';
  // "end" lines the bubble up with the control's right edge, for controls near the window's edge.
  align?: 'center' | 'end';
  // Leaves the bubble out (the collection trigger while its menu is open).
  hidden?: boolean;
  children: ComponentChildren;
}

export function Tip({ text, placement = 'bottom', align = 'center', hidden, children }: TipProps) {
  return (
    <span class="fw-tip-wrap">
      {children}
      {!hidden && (
        <span
          class={`fw-tip-bubble ${placement}${align === 'end' ? ' fw-tip-end' : ''}`}
          role="tooltip"
        >
          {text}
        </span>
      )}
    </span>
  );
}

export interface IconButtonProps {
  label: string;
  onClick: () => void;
  class?: string;
  align?: TipProps['align'];
  children: ComponentChildren;
}

// An icon button whose tooltip is also its accessible name.
export function IconButton({ label, onClick, class: extra, align, children }: IconButtonProps) {
  return (
    <Tip text={label} align={align}>
      <button
        type="button"
        class={extra ? `icon-btn ${extra}` : 'icon-btn'}
        aria-label={label}
        onClick={() => onClick()}
      >
        {children}
      </button>
    </Tip>
  );
}
