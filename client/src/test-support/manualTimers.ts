// A Timers whose time moves only when a test advances it; due callbacks run in time order.
import type { Timers } from '../state';

export interface ManualTimers extends Timers {
  // Moves time forward by `ms`, running every callback that falls due on the way (including ones
  // scheduled by those callbacks), and lets promise callbacks settle after each one.
  advance(ms: number): Promise<void>;
  // How many callbacks are scheduled.
  readonly pending: number;
}

interface Entry {
  id: number;
  due: number;
  run: () => void;
  period: number | null;
}

// Promise callbacks chained off a timer's work (a store update after an await of a settled
// promise) get this many turns to run before time moves on.
const SETTLE_TURNS = 20;

async function settle(): Promise<void> {
  for (let turn = 0; turn < SETTLE_TURNS; turn += 1) await Promise.resolve();
}

export function manualTimers(start = Date.UTC(2026, 0, 15, 12, 0, 0)): ManualTimers {
  let time = start;
  let nextId = 0;
  const entries = new Map<number, Entry>();
  const schedule = (ms: number, run: () => void, period: number | null) => {
    nextId += 1;
    const id = nextId;
    entries.set(id, { id, due: time + Math.max(0, ms), run, period });
    return () => {
      entries.delete(id);
    };
  };
  return {
    now: () => time,
    after: (ms, run) => schedule(ms, run, null),
    every: (ms, run) => schedule(ms, run, Math.max(1, ms)),
    async advance(ms) {
      const target = time + ms;
      await settle();
      for (;;) {
        const due = [...entries.values()]
          .filter((entry) => entry.due <= target)
          .sort((a, b) => a.due - b.due || a.id - b.id)[0];
        if (!due) break;
        time = due.due;
        if (due.period === null) entries.delete(due.id);
        else due.due += due.period;
        due.run();
        await settle();
      }
      time = target;
    },
    get pending() {
      return entries.size;
    },
  };
}
