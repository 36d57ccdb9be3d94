// The frame of a vault sheet over the picker: backdrop, icon, two title lines and a close button.
// A click on the backdrop and Escape close it like the close button, the backdrop with its own
// flag (it also clears the sheet error).
import type { ComponentChildren } from 'preact';
import { X } from 'lucide-preact';
import { useLayoutEffect, useRef } from 'preact/hooks';

export interface SheetProps {
  icon: ComponentChildren;
  title: string;
  subtitle: string;
  onClose(options: { backdrop: boolean }): void;
  children: ComponentChildren;
}

export function Sheet({ icon, title, subtitle, onClose, children }: SheetProps) {
  const sheet = useRef<HTMLElement>(null);
  // Keys reach the sheet only while the focus is inside it (the form focuses its own field).
  useLayoutEffect(() => {
    if (!sheet.current?.contains(document.activeElement)) sheet.current?.focus();
  });
  return (
    <div
      class="fw-sheet-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose({ backdrop: true });
      }}
      onKeyDown={(event) => {
        if (event.key !== 'Escape') return;
        event.preventDefault();
        event.stopPropagation();
        onClose({ backdrop: false });
      }}
    >
      <section
        ref={sheet}
        class="fw-sheet"
        role="dialog"
        aria-modal="true"
        aria-label={title}
        tabIndex={-1}
      >
        <header class="fw-sheet-head">
          <span class="fw-sheet-icon" aria-hidden="true">
            {icon}
          </span>
          <div class="fw-sheet-titles">
            <h2 class="fw-sheet-title">{title}</h2>
            <p class="fw-sheet-subtitle">{subtitle}</p>
          </div>
          <button
            type="button"
            class="icon-btn fw-sheet-close"
            aria-label="Close"
            onClick={() => onClose({ backdrop: false })}
          >
            <X size={16} />
          </button>
        </header>
        {children}
      </section>
    </div>
  );
}
