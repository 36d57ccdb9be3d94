// The toast: bottom right, above the bars of controls at the bottom (the footer, and the picker's
// transform bar when it shows), so it never lies over them. Its text lets clicks through to the
// rows it may cover meanwhile; only its action button takes them.
import { useLayoutEffect, useState } from 'preact/hooks';
import type { ToastAction } from './frameState';

// The bars at the bottom of the window that the toast stays above, by their style classes.
const BOTTOM_BARS = '.footer, .transform-bar';
const GAP = 8;

// Pixels from the window's bottom edge to the top of the highest bottom bar, plus a gap.
function clearance(): number {
  const tops = [...document.querySelectorAll(BOTTOM_BARS)].map(
    (bar) => bar.getBoundingClientRect().top,
  );
  if (tops.length === 0) return GAP;
  return Math.max(GAP, window.innerHeight - Math.min(...tops) + GAP);
}

// Follows the bars while a toast shows: a transform bar can come or go under it meanwhile.
function useClearance(showing: boolean): number {
  const [bottom, setBottom] = useState(GAP);
  useLayoutEffect(() => {
    if (!showing) return;
    const measure = () => setBottom(clearance());
    measure();
    const watch = new MutationObserver(measure);
    watch.observe(document.body, { childList: true, subtree: true });
    window.addEventListener('resize', measure);
    return () => {
      watch.disconnect();
      window.removeEventListener('resize', measure);
    };
  }, [showing]);
  return bottom;
}

export function Toast({ text, action }: { text: string | null; action: ToastAction | null }) {
  const bottom = useClearance(text !== null);
  return (
    <div class="fw-toast-slot" role="status" aria-live="polite" style={{ bottom: `${bottom}px` }}>
      {text !== null && (
        <div class="toast-banner">
          {text}
          {action && (
            <button type="button" class="fw-toast-action" onClick={action.run}>
              {action.label}
            </button>
          )}
        </div>
      )}
    </div>
  );
}
