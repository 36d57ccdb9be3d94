// The age of a clip as its row shows it: "just now", minutes, hours or days since it was last
// copied, and the one clock reading every row's age is worked out from.
import type { Clip } from '../records';
import type { Dispose, PageVisibility, Store, Timers } from '../state';

export const AGE_REFRESH_MS = 60_000;

const DIGITS_ONLY = /^\d+$/;

// Milliseconds since the Unix epoch of a clip time: digits are epoch milliseconds, anything else
// is parsed as a date; null when it cannot be read.
function clipTimeMs(value: string | null | undefined): number | null {
  if (!value) return null;
  const ms = DIGITS_ONLY.test(value) ? Number(value) : Date.parse(value);
  return Number.isFinite(ms) ? ms : null;
}

// From `last_copied_at`, else `created_at`; a time that is missing, unreadable or in the future
// reads as recent.
export function relativeTime(
  clip: Pick<Clip, 'last_copied_at' | 'created_at'>,
  now: number,
): string {
  const at = clipTimeMs(clip.last_copied_at || clip.created_at);
  if (at === null) return 'now';
  const seconds = Math.max(0, Math.floor((now - at) / 1000));
  if (seconds < 60) return 'just now';
  const minutes = Math.floor(seconds / 60);
  if (minutes < 60) return `${minutes}m`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h`;
  return `${Math.floor(hours / 24)}d`;
}

// Keeps `ages` at a recent reading of the clock while the window shows the page: a new reading
// when it is shown, then one a minute; none while it is hidden. All rows read the same value, so
// two clips copied together never show different ages.
export function refreshAges(
  ages: Store<number>,
  timers: Timers,
  visibility: PageVisibility,
): Dispose {
  let stopTimer: Dispose | null = null;
  const read = () => ages.update(() => timers.now());
  const follow = (shown: boolean) => {
    stopTimer?.();
    stopTimer = null;
    if (!shown) return;
    read();
    stopTimer = timers.every(AGE_REFRESH_MS, read);
  };
  follow(visibility.shown());
  const unwatch = visibility.watch(follow);
  return () => {
    unwatch();
    stopTimer?.();
  };
}
