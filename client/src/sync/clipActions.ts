// Pin and trash of one clip (here at once, then on the service) and the web dashboard.
import { deleteClip, setClipPinned } from '../api';
import { isLocalClip, removeById, setPinned } from '../capture';
import type { Clip } from '../records';
import { failureMessage } from '../state';
import { normalizeServerUrl, type StoredSession } from '../storage';
import { keepRefreshed, type SyncContext } from './context';

// How a request to the service ended: accepted, refused with an error status, or never answered.
type Reach = 'accepted' | 'refused' | 'unreachable';

async function tellService(
  context: SyncContext,
  clip: Clip,
  send: (session: StoredSession) => Promise<boolean>,
): Promise<Reach | null> {
  const session = context.session.get();
  if (!session || isLocalClip(clip)) return null;
  try {
    return (await send(session)) ? 'accepted' : 'refused';
  } catch {
    return 'unreachable';
  }
}

// The success text, or, when the service did not take the change, that it stays on this device.
function outcomeText(done: string, reach: Reach | null): string {
  if (reach === 'refused') return `${done} on this device only (service refused the change)`;
  if (reach === 'unreachable') return `${done} on this device only (service unreachable)`;
  return done;
}

export async function togglePin(context: SyncContext, clip: Clip): Promise<void> {
  const pinned = !clip.is_pinned;
  context.clips.apply((list) => setPinned(list, clip.id, pinned));
  // A local clip's pin goes to the service once the service holds the clip; a change of the
  // service's copy is sent below and replaces any pin still to be sent.
  if (isLocalClip(clip)) context.localPins.mark(clip.content_hash, pinned);
  else context.localPins.settle(clip.content_hash);
  const changed = keepRefreshed(context.session);
  const reach = await tellService(context, clip, (session) =>
    setClipPinned(session, clip.id, pinned, changed),
  );
  context.frame.showToast(outcomeText(pinned ? 'Pinned clip' : 'Unpinned clip', reach));
}

export async function trashClip(context: SyncContext, clip: Clip): Promise<void> {
  context.recentlyDeleted.add(clip);
  context.localPins.settle(clip.content_hash);
  context.clips.apply((list) => removeById(list, clip.id));
  const changed = keepRefreshed(context.session);
  const reach = await tellService(context, clip, (session) =>
    deleteClip(session, clip.id, changed),
  );
  context.frame.showToast(outcomeText('Moved clip to Trash', reach));
}

function dashboardUrl(context: SyncContext): string {
  const base = context.session.get()?.serverUrl || context.config.get().serverUrl;
  return `${normalizeServerUrl(base)}/dashboard`;
}

// A failure to open the browser is shown in the toast.
export async function openDashboard(context: SyncContext): Promise<void> {
  try {
    await context.deps.host.openExternalUrl(dashboardUrl(context));
  } catch (failure: unknown) {
    context.frame.showToast(failureMessage(failure) || 'Could not open the Web Dashboard');
  }
}
