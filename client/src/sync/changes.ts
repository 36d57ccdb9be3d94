// Applying one realtime change of the account's clips table to the clip list.
import type { ClipList, RecentlyDeleted } from '../capture';
import { removeById } from '../capture';
import { capUnpinned, type Clip } from '../records';
import { isRecord } from '../storage';
import { sortForLiveMerge } from './sort';

// Shown in place of a secret's content that arrives live; the next full sync brings the ciphertext.
export const SECRET_MASK = '•'.repeat(12);

export type RealtimeChange =
  { eventType: 'INSERT' | 'UPDATE'; new: Clip } | { eventType: 'DELETE'; old: Partial<Clip> };

type Trashed = RecentlyDeleted['holds'];

function masked(row: Clip): Clip {
  return row.is_secret ? { ...row, content: SECRET_MASK } : row;
}

// Puts `row` where the first clip matching it stood and drops the other matches (one row per clip),
// or on top when none matches; then sorts and caps (pinned clips outside the cap).
function place(list: ClipList, row: Clip, matches: (clip: Clip) => boolean): ClipList {
  const at = list.findIndex(matches);
  const next = at < 0 ? [row, ...list] : list.map((clip, i) => (i === at ? row : clip));
  const deduplicated = at < 0 ? next : next.filter((clip, i) => i === at || !matches(clip));
  return capUnpinned(sortForLiveMerge(deduplicated));
}

// Answers the list after the change; the same list when the change leaves it as it was. `adopt`
// gives the row as the list keeps it (a pin made here before the upload stays).
export function applyRealtimeChange(
  list: ClipList,
  change: RealtimeChange,
  trashed: Trashed,
  adopt: (row: Clip) => Clip = (row) => row,
): ClipList {
  if (change.eventType === 'DELETE') {
    return change.old.id ? removeById(list, change.old.id) : list;
  }
  const row = adopt(change.new);
  if (change.eventType === 'INSERT') {
    if (row.deleted_at || trashed(row)) return list;
    return place(
      list,
      masked(row),
      (clip) => clip.id === row.id || clip.content_hash === row.content_hash,
    );
  }
  if (row.deleted_at) return removeById(list, row.id);
  if (trashed(row)) return list;
  return place(list, masked(row), (clip) => clip.id === row.id);
}

// The change record the realtime client delivered, or null when it is not one this list can use.
export function readRealtimeChange(payload: unknown): RealtimeChange | null {
  if (!isRecord(payload)) return null;
  const { eventType } = payload;
  if (eventType === 'DELETE') return isRecord(payload.old) ? { eventType, old: payload.old } : null;
  if (eventType !== 'INSERT' && eventType !== 'UPDATE') return null;
  const row = payload.new;
  if (!isRecord(row) || typeof row.id !== 'string' || row.id === '') return null;
  return { eventType, new: row as unknown as Clip };
}
