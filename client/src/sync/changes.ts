// Applying one realtime change of the account's clips table to the clip list.
import type { ClipList, RecentlyDeleted } from '../capture';
import { CLIP_LIST_CAP, removeById } from '../capture';
import type { Clip } from '../records';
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
// or on top when none matches; then sorts and caps.
function place(list: ClipList, row: Clip, matches: (clip: Clip) => boolean): ClipList {
  const at = list.findIndex(matches);
  const next = at < 0 ? [row, ...list] : list.map((clip, i) => (i === at ? row : clip));
  const deduplicated = at < 0 ? next : next.filter((clip, i) => i === at || !matches(clip));
  return sortForLiveMerge(deduplicated).slice(0, CLIP_LIST_CAP);
}

// Answers the list after the change; the same list when the change leaves it as it was.
export function applyRealtimeChange(
  list: ClipList,
  change: RealtimeChange,
  trashed: Trashed,
): ClipList {
  if (change.eventType === 'DELETE') {
    return change.old.id ? removeById(list, change.old.id) : list;
  }
  const row = change.new;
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

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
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
