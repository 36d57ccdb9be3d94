// The capture pipeline: each clipboard report becomes a clip on top of the list or a held-back
// secret; signed in, the clip is uploaded and swapped for the service's copy. Also the upload queue
// that sends the local clips the service has not confirmed yet.
import { deleteClip, meansUnreachable, setClipPinned, syncClips, uploadClip } from '../api';
import type { ClipboardPayload } from '../host';
import { isTooLongToSync, type Clip, type ClipUploadItem } from '../records';
import type { Dispose, Store, Timers } from '../state';
import type { ClientConfig, StoredSession } from '../storage';
import { isBrowserSource } from './classify';
import type { ClipListStore } from './clipList';
import { isLocalClip, putCapturedOnTop, replaceById } from './listOps';
import {
  buildLocalClip,
  captureUploadItem,
  isPendingUpload,
  queuedUploadItem,
  randomSuffix,
} from './localClip';
import type { LocalPins } from './localPins';
import { keepLongText } from './longTexts';
import type { PendingSecretTimer } from './pendingSecret';
import type { RecentlyDeleted } from './recentlyDeleted';
import { captureVerdict } from './secretVerdict';
import { foldUploadAnswers } from './uploadAnswers';

export const BROWSER_SOURCE_WAIT_MS = 900;
export const UPLOAD_BATCH = 20;

export interface CaptureDeps {
  timers: Timers;
  clips: ClipListStore;
  recentlyDeleted: RecentlyDeleted;
  pendingSecret: PendingSecretTimer;
  session: Store<StoredSession | null>;
  config: Store<ClientConfig>;
  localPins: LocalPins;
  // Told how each upload went, so the frame can say while the service cannot be reached.
  reach: {
    begin(): number;
    unreachable(ticket: number): void;
    reached(ticket: number): void;
    offline(): boolean;
  };
  frame: { showToast(text: string): void };
  // The upload item as it leaves the device: an image clip's picture made by the host.
  prepareUpload?: (item: ClipUploadItem) => Promise<ClipUploadItem>;
}

export interface CaptureArea {
  // Never rejects: an upload failure ends in a toast and the clip stays local for the queue.
  handleClipboardChanged(payload: ClipboardPayload): Promise<void>;
  // Uploads every local clip waiting, 20 at a time one batch after another, then the pins made on
  // them here. A failure is silent and ends the round: the clips wait for the next call.
  uploadPendingLocalClips(session: StoredSession): Promise<void>;
  // Drops the pending secret and cancels its 180 s timer.
  dismissPendingSecret(): void;
  // Cancels the timers still running (browser-source waits, the pending secret's).
  dispose(): void;
}

export function createCapture(deps: CaptureDeps): CaptureArea {
  const { timers, clips, recentlyDeleted, localPins, reach, session, config, frame } = deps;
  const waits = new Set<Dispose>();

  const wait = (ms: number) =>
    new Promise<void>((resolve) => {
      const cancel = timers.after(ms, () => {
        waits.delete(cancel);
        resolve();
      });
      waits.add(cancel);
    });

  // A refreshed token becomes the current session, unless the user signed out meanwhile.
  const adoptSession = (refreshed: StoredSession) =>
    session.update((current) => (current ? refreshed : current));

  const prepareUpload = deps.prepareUpload ?? ((item: ClipUploadItem) => Promise.resolve(item));

  // Pins made here on clips the service now holds go to the service; one that fails goes again
  // after the next upload.
  async function sendLocalPins(): Promise<void> {
    const pinned = localPins.unsent(clips.get());
    await Promise.all(
      pinned.map(async (clip) => {
        const current = session.get();
        if (!current) return;
        const sent = await setClipPinned(current, clip.id, true, adoptSession).catch(() => false);
        if (sent) localPins.settle(clip.content_hash);
      }),
    );
  }

  // Whether the service answered the request sent with `ticket`; an unreachable one is noted for
  // the frame.
  function noteReach(ticket: number, outcome: { ok: boolean; status?: number }): void {
    if (outcome.ok || !meansUnreachable(outcome.status ?? 0)) reach.reached(ticket);
    else reach.unreachable(ticket);
  }

  async function upload(clip: Clip): Promise<void> {
    if (isBrowserSource(clip.source_domain)) await wait(BROWSER_SOURCE_WAIT_MS);
    const current = session.get();
    if (!current) return;
    const offlineBefore = reach.offline();
    const item = await prepareUpload(captureUploadItem(clip));
    const ticket = reach.begin();
    const outcome = await uploadClip(current, item, adoptSession);
    noteReach(ticket, outcome);
    if (!outcome.ok) {
      // A 401 is the session-expired handling's to report; while the frame already says the
      // service cannot be reached, every further copy would only repeat it.
      const repeated = offlineBefore && meansUnreachable(outcome.status);
      if (outcome.status !== 401 && !repeated) frame.showToast(`Saved locally (${outcome.error})`);
      return;
    }
    const answered =
      outcome.clips.find((stored) => stored.content_hash === clip.content_hash) ?? outcome.clips[0];
    if (!answered) return;
    if (recentlyDeleted.holds(clip)) {
      // Trashed while it was uploading: the service's copy goes too, the list stays as it is.
      const still = session.get();
      if (still && !isLocalClip(answered)) {
        await deleteClip(still, answered.id, adoptSession).catch(() => false);
      }
      return;
    }
    clips.apply((list) => replaceById(list, clip.id, localPins.carry(answered)));
    await sendLocalPins();
  }

  // One batch of the queue; answers whether the service took it.
  async function uploadBatch(current: StoredSession, batch: readonly Clip[]): Promise<boolean> {
    const holds = (clip: Clip) => recentlyDeleted.holds(clip);
    const nowIso = new Date(timers.now()).toISOString();
    const items = await Promise.all(
      batch.map((clip) => prepareUpload(queuedUploadItem(clip, nowIso))),
    );
    const ticket = reach.begin();
    const outcome = await syncClips(current, items, adoptSession);
    noteReach(ticket, outcome);
    if (!outcome.ok) return false;
    const answered = outcome.clips.map(localPins.carry);
    if (answered.length > 0) clips.apply((list) => foldUploadAnswers(list, answered, holds));
    return true;
  }

  return {
    async handleClipboardChanged(payload) {
      if (payload.kind === 'text') {
        const trimmed = typeof payload.content === 'string' ? payload.content.trim() : '';
        if (trimmed === '') return;
        const verdict = captureVerdict(trimmed, config.get());
        if (verdict.isSensitive) {
          deps.pendingSecret.hold({
            plaintext: trimmed,
            label: verdict.label,
            kind: verdict.kind,
            sourceDomain: payload.sourceDomain ?? null,
          });
          // The window is not brought up over what the user is doing: the tray signals the
          // held-back secret and the picker shows its banner the next time it opens.
          frame.showToast(
            `Blocked ${verdict.label} from plaintext sync — click Save to Secret Vault`,
          );
          return;
        }
      }
      const signedIn = session.get();
      const clip = buildLocalClip(payload, {
        userId: signedIn?.user.id ?? null,
        collectionId: config.get().activeCollectionId,
        now: timers.now(),
        suffix: randomSuffix(),
      });
      clips.apply((list) => putCapturedOnTop(list, clip));
      // A text too long to sync stays here; its content moves out of the list's record.
      if (isTooLongToSync(clip)) return keepLongText(clips, clip);
      if (signedIn) await upload(clip);
    },

    async uploadPendingLocalClips(current) {
      const holds = (clip: Clip) => recentlyDeleted.holds(clip);
      // The clips waiting now, in list order; each batch takes them as they are when it goes, so
      // one trashed or answered meanwhile is not sent again.
      const pending = clips
        .get()
        .filter((clip) => isPendingUpload(clip, holds))
        .map((clip) => clip.id);
      for (let at = 0; at < pending.length; at += UPLOAD_BATCH) {
        const ids = new Set(pending.slice(at, at + UPLOAD_BATCH));
        const batch = clips
          .get()
          .filter((clip) => ids.has(clip.id) && isPendingUpload(clip, holds));
        if (batch.length > 0 && !(await uploadBatch(session.get() ?? current, batch))) return;
        if (!session.get()) return;
      }
      await sendLocalPins();
    },

    dismissPendingSecret: () => deps.pendingSecret.dismiss(),

    dispose() {
      for (const cancel of waits) cancel();
      waits.clear();
      deps.pendingSecret.dismiss();
    },
  };
}
