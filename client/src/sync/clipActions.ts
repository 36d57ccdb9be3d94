// Pin and trash of one clip (here at once, then on the service) and the web dashboard.
import { deleteClip, setClipPinned } from '../api';
import { isLocalClip, removeById, setPinned } from '../capture';
import type { Clip } from '../records';
import { restoreClip } from './restore';
import { outcomeText, tellService } from './tellService';
import { failureMessage } from '../state';
import { normalizeServerUrl } from '../storage';
import { keepRefreshed, type SyncContext } from './context';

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

// The toast offers "Undo" for its 5 s: the clip comes back to its place here and, when the service
// had taken the trash, there too.
export async function trashClip(context: SyncContext, clip: Clip): Promise<void> {
  const at = context.clips.get().findIndex((listed) => listed.id === clip.id);
  const release = context.recentlyDeleted.add(clip);
  context.localPins.settle(clip.content_hash);
  context.clips.apply((list) => removeById(list, clip.id));
  const changed = keepRefreshed(context.session);
  const deleting = tellService(context, clip, (session) => deleteClip(session, clip.id, changed));
  let undone = false;
  const action = {
    label: 'Undo',
    run: () => {
      undone = true;
      release();
      void restoreClip(context, clip, at, deleting);
    },
  };
  context.frame.showToast('Moved clip to Trash', { action });
  const reach = await deleting;
  if (!undone && reach !== 'accepted' && reach !== null) {
    context.frame.showToast(outcomeText('Moved clip to Trash', reach), { action });
  }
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
