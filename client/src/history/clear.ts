// "Clear history": which clips go, and their deletion in the account, a few requests at a time.
import { deleteClipStatus, meansUnreachable } from '../api';
import type { ClipList } from '../capture';
import { isLocalClip, type Clip } from '../records';
import type { Store } from '../state';
import type { StoredSession } from '../storage';
import { keepRefreshed } from '../sync';

// Requests under way at once: a history of 250 clips goes in a few seconds without flooding the
// service.
export const DELETES_AT_ONCE = 4;

// Every clip but the Secret Vault's items (credentials, kept in the vault), pinned clips only when
// asked for.
export function clearTargets(list: ClipList, includePinned: boolean): Clip[] {
  return list.filter((clip) => !clip.is_secret && (includePinned || !clip.is_pinned));
}

export interface AccountDeletion {
  // Clips the service did not delete: still there, they come back with the next sync.
  notDeleted: number;
  // Why, for the first of them.
  reason: string | null;
}

export type DeleteStatus = typeof deleteClipStatus;

// Deletes the service's clips among `clips` in the account (local ones are not there); a clip
// the service no longer has counts as deleted. `progress` hears each answer.
export async function deleteInAccount(
  clips: readonly Clip[],
  session: Store<StoredSession | null>,
  progress: (done: number, total: number) => void,
  deleteStatus: DeleteStatus = deleteClipStatus,
): Promise<AccountDeletion> {
  const remote = clips.filter((clip) => !isLocalClip(clip));
  const outcome: AccountDeletion = { notDeleted: 0, reason: null };
  const fail = (reason: string) => {
    outcome.notDeleted += 1;
    outcome.reason ??= reason;
  };
  let next = 0;
  let done = 0;
  const changed = keepRefreshed(session);
  async function worker(): Promise<void> {
    while (next < remote.length) {
      const clip = remote[next++]!;
      const current = session.get();
      if (!current) {
        fail('signed out');
      } else {
        try {
          const status = await deleteStatus(current, clip.id, changed);
          const gone = (status >= 200 && status < 300) || status === 404;
          if (!gone)
            fail(meansUnreachable(status) ? 'service unreachable' : `service answered ${status}`);
        } catch {
          fail('service unreachable');
        }
      }
      done += 1;
      progress(done, remote.length);
    }
  }
  await Promise.all(Array.from({ length: Math.min(DELETES_AT_ONCE, remote.length) }, worker));
  return outcome;
}
