// Pure changes of the clip list used by capture, sync, realtime and the vault.
import { isLocalClip, type Clip } from '../records';
import type { ClipList } from './clipList';

export { isLocalClip };

// A new capture: every clip with the same content hash goes, and the new one takes the top of the
// unpinned clips, below the pinned ones listed first. Copying a pinned clip's content again keeps
// it pinned, at the very top.
export function putCapturedOnTop(list: ClipList, clip: Clip): ClipList {
  const pinned = list.some((other) => other.content_hash === clip.content_hash && other.is_pinned);
  const rest = list.filter((other) => other.content_hash !== clip.content_hash);
  if (pinned) return [{ ...clip, is_pinned: true }, ...rest];
  const below = rest.findIndex((other) => !other.is_pinned);
  const at = below < 0 ? rest.length : below;
  return [...rest.slice(0, at), clip, ...rest.slice(at)];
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
