// Whether the window shows the page: the document's visibility, which the host's web view turns to
// "hidden" while the window is hidden; outside a page (the tests in Node) the page counts as shown.
import type { Dispose } from './store';

export interface PageVisibility {
  shown(): boolean;
  // Calls `listener` with each change; the disposer ends the watch.
  watch(listener: (shown: boolean) => void): Dispose;
}

export function documentVisibility(): PageVisibility {
  if (typeof document === 'undefined') return { shown: () => true, watch: () => () => {} };
  const shown = () => document.visibilityState === 'visible';
  return {
    shown,
    watch(listener) {
      const changed = () => listener(shown());
      document.addEventListener('visibilitychange', changed);
      return () => document.removeEventListener('visibilitychange', changed);
    },
  };
}
