// The sync ticker. Signed out it keeps no timer at all. Signed in without a live realtime channel,
// every 3 s it starts a silent sync once 6 s have passed since the mark; while the channel is live
// one timer waits out the 30 s from the mark instead. Focus syncs move the mark too.
import type { Dispose, Store, Timers } from '../state';

export const TICK_MS = 3000;
export const LIVE_PERIOD_MS = 30_000;
export const POLL_PERIOD_MS = 6000;

export interface Ticker {
  // Sets the mark to now, as a focus sync does.
  markNow(): void;
  dispose: Dispose;
}

type Flag = Pick<Store<boolean>, 'get' | 'subscribe'>;

export interface TickerInputs {
  signedIn: Flag;
  live: Flag;
}

type Mode = 'off' | 'ticking' | 'waiting';

export function startTicker(timers: Timers, inputs: TickerInputs, sync: () => void): Ticker {
  let mark = timers.now();
  let mode: Mode = 'off';
  let cancel: Dispose = () => {};

  const syncNow = () => {
    mark = timers.now();
    sync();
  };
  const arm = (next: Mode) => {
    cancel();
    mode = next;
    if (next === 'ticking') {
      cancel = timers.every(TICK_MS, () => {
        if (timers.now() - mark >= POLL_PERIOD_MS) syncNow();
      });
    } else if (next === 'waiting') {
      cancel = timers.after(Math.max(0, mark + LIVE_PERIOD_MS - timers.now()), () => {
        syncNow();
        arm('waiting');
      });
    } else {
      cancel = () => {};
    }
  };
  // The 3 s tick keeps its phase while its mode holds; the one timer follows the mark.
  const follow = () => {
    const next: Mode = !inputs.signedIn.get() ? 'off' : inputs.live.get() ? 'waiting' : 'ticking';
    if (next !== mode || next === 'waiting') arm(next);
  };

  follow();
  const unsubscribe = [inputs.signedIn.subscribe(follow), inputs.live.subscribe(follow)];
  return {
    markNow: () => {
      mark = timers.now();
      if (mode === 'waiting') arm('waiting');
    },
    dispose: () => {
      for (const stop of unsubscribe) stop();
      arm('off');
    },
  };
}
