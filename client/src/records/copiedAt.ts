// When a clip was last copied, for ordering: its last copy time, else its creation time, in
// milliseconds since the Unix epoch; times that do not parse count as the oldest.
import type { Clip } from './clip';

export function copiedAt(clip: Pick<Clip, 'last_copied_at' | 'created_at'>): number {
  const time = Date.parse(clip.last_copied_at || clip.created_at);
  return Number.isNaN(time) ? -Infinity : time;
}
