// The sync ticker: every 3 s it starts a silent sync once the period since the mark has passed
// (30 s while the realtime channel is live, 6 s otherwise). Focus syncs move the mark too.
import type { Dispose, Timers } from '../state';

export const TICK_MS = 3000;
export const LIVE_PERIOD_MS = 30_000;
export const POLL_PERIOD_MS = 6000;

export interface Ticker {
  // Sets the mark to now, as a focus sync does.
  markNow(): void;
  dispose: Dispose;
}

export function startTicker(timers: Timers, isLive: () => boolean, sync: () => void): Ticker {
  let mark = timers.now();
  const dispose = timers.every(TICK_MS, () => {
    const period = isLive() ? LIVE_PERIOD_MS : POLL_PERIOD_MS;
    if (timers.now() - mark < period) return;
    mark = timers.now();
    sync();
  });
  return {
    markNow: () => {
      mark = timers.now();
    },
    dispose,
  };
}
