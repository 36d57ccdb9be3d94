// Reads as much of the account's history as the list holds: pages of the listing until 250 clips
// that are not pinned have come (pinned ones come first and are kept besides), or the service has
// no more. A service that ignores the offset answers the first page again, which ends it too.
import { CLIP_PAGE, fetchClips, type SessionChanged } from '../api';
import { CLIP_LIST_CAP } from '../capture';
import type { Clip } from '../records';
import type { StoredSession } from '../storage';

// Pins beyond a few pages' worth are not looked for.
const MAX_PAGES = 8;

// Rejects as fetchClips does; a failed later page fails the whole read.
export async function fetchHistory(
  session: () => StoredSession,
  changed: SessionChanged,
): Promise<Clip[]> {
  const byId = new Map<string, Clip>();
  let unpinned = 0;
  for (let page = 0; page < MAX_PAGES; page += 1) {
    const clips = await fetchClips(session(), changed, byId.size);
    let added = 0;
    for (const clip of clips) {
      if (byId.has(clip.id)) continue;
      byId.set(clip.id, clip);
      added += 1;
      if (!clip.is_pinned) unpinned += 1;
    }
    if (clips.length < CLIP_PAGE || added === 0 || unpinned >= CLIP_LIST_CAP) break;
  }
  return [...byId.values()];
}
