// Pure changes of the clip list used by capture, sync, realtime and the vault.
import type { Clip } from '../records';
import type { ClipList } from './clipList';

export function isLocalClip(clip: Pick<Clip, 'id'>): boolean {
  return clip.id.startsWith('local_');
}

// A new capture: every clip with the same content hash goes, the new one goes on top.
export function putCapturedOnTop(list: ClipList, clip: Clip): ClipList {
  return [clip, ...list.filter((other) => other.content_hash !== clip.content_hash)];
}

// Replaces the clip with `id` by `replacement`; the same list when no clip has that id.
export function replaceById(list: ClipList, id: string, replacement: Clip): ClipList {
  const at = list.findIndex((clip) => clip.id === id);
  if (at < 0) return list;
  const next = list.slice();
  next[at] = replacement;
  return next;
}

export function removeById(list: ClipList, id: string): ClipList {
  const next = list.filter((clip) => clip.id !== id);
  return next.length === list.length ? list : next;
}

// Sets `is_pinned` of the clip with `id`; its place does not change.
export function setPinned(list: ClipList, id: string, pinned: boolean): ClipList {
  const clip = list.find((candidate) => candidate.id === id);
  return clip ? replaceById(list, id, { ...clip, is_pinned: pinned }) : list;
}
