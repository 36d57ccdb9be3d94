// The page's only clock: every delay and period goes through a Timers, so tests step time instead of waiting.
import type { Dispose } from './store';

export interface Timers {
  // Milliseconds since the Unix epoch.
  now(): number;
  // Runs `run` once after `ms`; the disposer cancels it (doing nothing once it has run).
  after(ms: number, run: () => void): Dispose;
  // Runs `run` every `ms` until disposed.
  every(ms: number, run: () => void): Dispose;
}

export function systemTimers(): Timers {
  return {
    now: () => Date.now(),
    after(ms, run) {
      const handle = setTimeout(run, ms);
      return () => clearTimeout(handle);
    },
    every(ms, run) {
      const handle = setInterval(run, ms);
      return () => clearInterval(handle);
    },
  };
}

// One restartable timer: `start` cancels the pending run, if any, before scheduling the new one.
export interface TimerSlot {
  start(ms: number, run: () => void): void;
  cancel(): void;
  readonly pending: boolean;
}

export function timerSlot(timers: Timers): TimerSlot {
  let cancel: Dispose | null = null;
  return {
    start(ms, run) {
      cancel?.();
      cancel = timers.after(ms, () => {
        cancel = null;
        run();
      });
    },
    cancel() {
      cancel?.();
      cancel = null;
    },
    get pending() {
      return cancel !== null;
    },
  };
}
