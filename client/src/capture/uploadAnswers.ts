// Folding the service's answer to an upload of queued local clips into the current list.
import type { Clip } from '../records';
import type { ClipList } from './clipList';
import { isLocalClip } from './listOps';

// Drops the clips trashed meanwhile and swaps every local clip the service answered for (matched by
// content hash) for the service's copy; the same list when nothing changes.
export function foldUploadAnswers(
  list: ClipList,
  answered: readonly Clip[],
  recentlyDeleted: (clip: Clip) => boolean,
): ClipList {
  const byHash = new Map<string, Clip>();
  for (const clip of answered)
    if (!byHash.has(clip.content_hash)) byHash.set(clip.content_hash, clip);
  let changed = false;
  const next: Clip[] = [];
  for (const clip of list) {
    if (recentlyDeleted(clip)) {
      changed = true;
      continue;
    }
    const stored = isLocalClip(clip) ? byHash.get(clip.content_hash) : undefined;
    if (stored) changed = true;
    next.push(stored ?? clip);
  }
  return changed ? next : list;
}
