// The confirmation before "Clear history": how many clips go, whether pinned ones go too (off
// until asked for), and what stays.
import { Trash2 } from 'lucide-preact';
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { ClipList } from '../capture';
import { clearTargets } from './clear';
import { countOf } from './messages';

export interface ClearSheetProps {
  clips: ClipList;
  signedIn: boolean;
  confirm(options: { includePinned: boolean }): void;
  close(): void;
}

export function ClearSheet({ clips, signedIn, confirm, close }: ClearSheetProps) {
  const [includePinned, setIncludePinned] = useState(false);
  const cancel = useRef<HTMLButtonElement>(null);
  // The safe choice has the focus, so Enter never clears by accident; Escape reaches the sheet.
  useLayoutEffect(() => cancel.current?.focus(), []);
  const count = clearTargets(clips, includePinned).length;
  const pinned = clearTargets(clips, true).length - clearTargets(clips, false).length;
  const title = count > 0 ? `Clear ${countOf(count)}?` : 'No clips to clear';
  const where = signedIn
    ? 'They are removed from this device and from your account.'
    : 'They are removed from this device.';
  const kept = includePinned
    ? 'Secret Vault items stay.'
    : 'Pinned clips and Secret Vault items stay.';
  return (
    <div
      class="fw-sheet-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) close();
      }}
      onKeyDown={(event) => {
        if (event.key !== 'Escape') return;
        event.preventDefault();
        event.stopPropagation();
        close();
      }}
    >
      <section class="fw-clear-sheet" role="dialog" aria-modal="true" aria-label={title}>
        <header class="fw-clear-head">
          <span class="fw-clear-icon" aria-hidden="true">
            <Trash2 size={16} />
          </span>
          <div>
            <h2 class="fw-clear-title">{title}</h2>
            <p class="fw-clear-text">
              {where} {kept}
            </p>
          </div>
        </header>
        <label class="fw-clear-check">
          <input
            type="checkbox"
            checked={includePinned}
            disabled={pinned === 0}
            onChange={(event) => setIncludePinned(event.currentTarget.checked)}
          />
          Also remove pinned clips ({pinned})
        </label>
        <div class="fw-clear-actions">
          <button type="button" class="fw-btn" ref={cancel} onClick={close}>
            Cancel
          </button>
          <button
            type="button"
            class="fw-btn fw-btn-danger"
            disabled={count === 0}
            onClick={() => confirm({ includePinned })}
          >
            Clear
          </button>
        </div>
      </section>
    </div>
  );
}
