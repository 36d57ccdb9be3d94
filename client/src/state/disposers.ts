// Collects the disposers of subscriptions, timers and sockets so that one call ends them all.
import type { Dispose } from './store';

export interface Disposers {
  add(dispose: Dispose): void;
  // Ends everything collected so far, newest first; a disposer that throws does not stop the rest.
  disposeAll(): void;
}

export function createDisposers(): Disposers {
  const list: Dispose[] = [];
  return {
    add: (dispose) => {
      list.push(dispose);
    },
    disposeAll() {
      while (list.length > 0) {
        try {
          list.pop()?.();
        } catch {
          // Ending one subscription must not keep the others alive.
        }
      }
    },
  };
}
