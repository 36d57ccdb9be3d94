// The age of a clip as its row shows it: "just now", minutes, hours or days since it was last copied.
import type { Clip } from '../records';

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
