// Undoing a trash: the clip goes back to its place in the list and, when the service took the
// trash, back out of the service's trash (storing a clip's content again restores it there).
import { createEncryptedSecret, syncClips } from '../api';
import { isLocalClip, queuedUploadItem, replaceById } from '../capture';
import type { Clip } from '../records';
import type { StoredSession } from '../storage';
import { outcomeText, tellService, type Told } from './tellService';
import { keepRefreshed, type SyncContext } from './context';

// Back at `at` (or at the end of a shorter list), unless it came back meanwhile.
function putBack(list: readonly Clip[], clip: Clip, at: number): readonly Clip[] {
  if (list.some((other) => other.id === clip.id || other.content_hash === clip.content_hash)) {
    return list;
  }
  const place = at < 0 ? 0 : Math.min(at, list.length);
  return [...list.slice(0, place), clip, ...list.slice(place)];
}

// Answers the service's copy, or null when it did not store it. A secret goes back as its
// ciphertext; one that arrived live holds only the mask and cannot.
async function storeAgain(session: StoredSession, clip: Clip, context: SyncContext) {
  const changed = keepRefreshed(context.session);
  if (clip.is_secret) {
    if (!clip.content.startsWith('enc:')) return null;
    const saved = await createEncryptedSecret(
      session,
      {
        ciphertext: clip.content,
        label: clip.secret_label ?? '',
        kind: String(clip.metadata?.secretKind ?? 'note'),
        sourceDomain: clip.source_domain,
      },
      changed,
    );
    return saved.ok ? saved.clip : null;
  }
  const nowIso = new Date(context.deps.timers.now()).toISOString();
  const outcome = await syncClips(session, [queuedUploadItem(clip, nowIso)], changed);
  if (!outcome.ok) return null;
  return outcome.clips.find((stored) => stored.content_hash === clip.content_hash) ?? null;
}

export async function restoreClip(
  context: SyncContext,
  clip: Clip,
  at: number,
  deleting: Promise<Told | null>,
): Promise<void> {
  context.clips.apply((list) => putBack(list, clip, at));
  if (isLocalClip(clip) && clip.is_pinned) context.localPins.mark(clip.content_hash, true);
  const trashed = await deleting;
  if (trashed !== 'accepted') {
    context.frame.showToast('Restored clip');
    return;
  }
  let stored: Clip | null = null;
  const reach = await tellService(context, clip, async (session) => {
    stored = await storeAgain(session, clip, context);
    return stored !== null;
  });
  const restored: Clip | null = stored;
  if (restored) context.clips.apply((list) => replaceById(list, clip.id, restored));
  context.frame.showToast(outcomeText('Restored clip', reach));
}
