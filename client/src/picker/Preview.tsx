// The full preview of the selected clip over the list: the whole text in a monospace block that
// keeps its white space, or the picture at full size scaled to fit. Esc, Space or the left arrow
// close it (the keyboard map), as do its close button and a click beside it.
import { X } from 'lucide-preact';
import type { Clip } from '../records';
import { previewView } from './previewView';

export interface PreviewProps {
  clip: Clip;
  onClose(): void;
}

export function Preview({ clip, onClose }: PreviewProps) {
  const view = previewView(clip);
  if (!view) return null;
  return (
    <div
      class="fw-preview"
      role="dialog"
      aria-label="Clip preview"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div class="fw-preview-card">
        <header class="fw-preview-head">
          <span class="fw-preview-caption">{view.caption}</span>
          <span class="fw-preview-keys">
            <kbd class="kbd">↵</kbd> Copy <kbd class="kbd">Esc</kbd> Close
          </span>
          <button
            type="button"
            class="icon-btn fw-preview-close"
            aria-label="Close preview"
            onClick={onClose}
          >
            <X size={15} />
          </button>
        </header>
        {view.kind === 'image' ? (
          <div class="fw-preview-body fw-preview-picture">
            <img class="fw-preview-image" src={view.source} alt="" draggable={false} />
          </div>
        ) : (
          <pre class="fw-preview-body fw-preview-text">{view.text}</pre>
        )}
      </div>
    </div>
  );
}
