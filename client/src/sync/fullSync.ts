// The full sync: send what the service has not confirmed, fetch the account's clips and collections,
// merge them into the list. One runs at a time; callers arriving meanwhile share it.
import { ClipFetchError, fetchCollections, meansUnreachable } from '../api';
import type { Clip, Collection } from '../records';
import { failureMessage, patch } from '../state';
import type { StoredSession } from '../storage';
import { keepRefreshed, type SyncContext } from './context';
import { fetchHistory } from './fetchHistory';
import { mergeFullSync } from './merge';
import { keepUnchanged } from './unchanged';

// No answer at all (fetch rejects with a TypeError), or an error status that says the service is down.
function fetchFoundNoService(failure: unknown): boolean {
  if (failure instanceof ClipFetchError) return meansUnreachable(failure.status);
  return failure instanceof TypeError;
}

// The capture pipeline's upload queue: sends the clips that exist only here, 20 a request. Never
// rejects.
export type UploadPending = (session: StoredSession) => Promise<void>;

export type RunFullSync = (options: { withMessages: boolean }) => Promise<void>;

async function fetchAccount(
  context: SyncContext,
  session: StoredSession,
): Promise<{ clips: Clip[]; collections: Collection[] }> {
  const changed = keepRefreshed(context.session);
  const clips = await fetchHistory(() => context.session.get() ?? session, changed);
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
    const ticket = context.reach.begin();
    try {
      fetched = await fetchAccount(context, current);
    } catch (failure: unknown) {
      if (fetchFoundNoService(failure)) context.reach.unreachable(ticket);
      else context.reach.reached(ticket);
      if (withMessages) frame.showToast(failureMessage(failure) || 'Sync failed');
      return;
    }
    context.reach.reached(ticket);
    // Signed out, or into another account, while the answers were on their way: they are stale.
    if (sessionStore.get()?.user?.id !== current.user?.id) return;
    let kept = new Set<string>();
    context.clips.apply((list) => {
      const merged = mergeFullSync(list, fetched.clips, context.recentlyDeleted.holds, {
        arrivedDuringFetch: (clip) => !listedBefore.has(clip.id),
        adopt: context.localPins.carry,
      });
      kept = new Set(merged.kept.map((clip) => clip.id));
      return keepUnchanged(list, merged.list);
    });
    patch(frame.state, {
      collections: keepUnchanged(frame.state.get().collections, fetched.collections),
    });
    // The count is of the fetched clips the list holds after its cap.
    const synced = context.clips.get().filter((clip) => kept.has(clip.id)).length;
    if (withMessages) frame.showToast(`Synced ${synced} clips`);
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
