// The full sync: send what the service has not confirmed, fetch the account's clips and collections,
// merge them into the list. One runs at a time; callers arriving meanwhile share it.
import { fetchClips, fetchCollections } from '../api';
import type { Clip, Collection } from '../records';
import { failureMessage, patch } from '../state';
import type { StoredSession } from '../storage';
import { keepRefreshed, type SyncContext } from './context';
import { mergeFullSync } from './merge';
import { keepUnchanged } from './unchanged';

// The capture pipeline's upload queue: sends up to 20 clips that exist only here. Never rejects.
export type UploadPending = (session: StoredSession) => Promise<void>;

export type RunFullSync = (options: { withMessages: boolean }) => Promise<void>;

async function fetchAccount(
  context: SyncContext,
  session: StoredSession,
): Promise<{ clips: Clip[]; collections: Collection[] }> {
  const changed = keepRefreshed(context.session);
  const clips = await fetchClips(session, changed);
  const collections = await fetchCollections(context.session.get() ?? session, changed);
  return { clips, collections };
}

async function runOnce(
  context: SyncContext,
  uploadPending: UploadPending | undefined,
  withMessages: boolean,
): Promise<void> {
  const { frame, session: sessionStore } = context;
  const session = sessionStore.get();
  if (!session) return;
  patch(frame.state, { syncing: true });
  try {
    await uploadPending?.(session).catch(() => undefined);
    const current = sessionStore.get();
    if (!current) return;
    const listedBefore = new Set(context.clips.get().map((clip) => clip.id));
    let fetched: { clips: Clip[]; collections: Collection[] };
    try {
      fetched = await fetchAccount(context, current);
    } catch (failure: unknown) {
      if (withMessages) frame.showToast(failureMessage(failure) || 'Sync failed');
      return;
    }
    // Signed out, or into another account, while the answers were on their way: they are stale.
    if (sessionStore.get()?.user?.id !== current.user?.id) return;
    let kept = 0;
    context.clips.apply((list) => {
      const merged = mergeFullSync(
        list,
        fetched.clips,
        context.recentlyDeleted.holds,
        (clip) => !listedBefore.has(clip.id),
      );
      kept = merged.kept.length;
      return keepUnchanged(list, merged.list);
    });
    patch(frame.state, {
      collections: keepUnchanged(frame.state.get().collections, fetched.collections),
    });
    if (withMessages) frame.showToast(`Synced ${kept} clips`);
  } finally {
    patch(frame.state, { syncing: false });
  }
}

// Answers `syncNow`: never rejects; without a session it does nothing.
export function createFullSync(
  context: SyncContext,
  uploadPending: UploadPending | undefined,
): RunFullSync {
  let running: Promise<void> | null = null;
  return ({ withMessages }) => {
    if (running) return running;
    const flight = runOnce(context, uploadPending, withMessages)
      .catch(() => undefined)
      .finally(() => {
        if (running === flight) running = null;
      });
    running = flight;
    return flight;
  };
}
