// The capture pipeline: each clipboard report becomes a clip on top of the list or a held-back
// secret; signed in, the clip is uploaded and swapped for the service's copy. Also the upload queue
// that sends the local clips the service has not confirmed yet.
import { deleteClip, syncClips, uploadClip } from '../api';
import type { ClipboardPayload, HostPort } from '../host';
import type { Clip, ClipUploadItem } from '../records';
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
import type { PendingSecretTimer } from './pendingSecret';
import type { RecentlyDeleted } from './recentlyDeleted';
import { captureVerdict } from './secretVerdict';
import { foldUploadAnswers } from './uploadAnswers';

export const BROWSER_SOURCE_WAIT_MS = 900;
export const UPLOAD_BATCH = 20;

export interface CaptureDeps {
  host: Pick<HostPort, 'showWindow'>;
  timers: Timers;
  clips: ClipListStore;
  recentlyDeleted: RecentlyDeleted;
  pendingSecret: PendingSecretTimer;
  session: Store<StoredSession | null>;
  config: Store<ClientConfig>;
  frame: { showToast(text: string): void; openPicker(): void };
  // The upload item as it leaves the device: an image clip's picture made by the host.
  prepareUpload?: (item: ClipUploadItem) => Promise<ClipUploadItem>;
}

export interface CaptureArea {
  // Never rejects: an upload failure ends in a toast and the clip stays local for the queue.
  handleClipboardChanged(payload: ClipboardPayload): Promise<void>;
  // Uploads the first 20 local clips waiting; failures are silent and the clips wait for the next call.
  uploadPendingLocalClips(session: StoredSession): Promise<void>;
  // Drops the pending secret and cancels its 180 s timer.
  dismissPendingSecret(): void;
  // Cancels the timers still running (browser-source waits, the pending secret's).
  dispose(): void;
}

export function createCapture(deps: CaptureDeps): CaptureArea {
  const { timers, clips, recentlyDeleted, session, config, frame } = deps;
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

  async function upload(clip: Clip): Promise<void> {
    if (isBrowserSource(clip.source_domain)) await wait(BROWSER_SOURCE_WAIT_MS);
    const current = session.get();
    if (!current) return;
    const item = await prepareUpload(captureUploadItem(clip));
    const outcome = await uploadClip(current, item, adoptSession);
    if (!outcome.ok) {
      // A 401 is the session-expired handling's to report.
      if (outcome.status !== 401) frame.showToast(`Saved locally (${outcome.error})`);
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
    clips.apply((list) => replaceById(list, clip.id, answered));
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
          frame.openPicker();
          void deps.host.showWindow().catch(() => undefined);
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
      if (signedIn) await upload(clip);
    },

    async uploadPendingLocalClips(current) {
      const holds = (clip: Clip) => recentlyDeleted.holds(clip);
      const pending = clips.get().filter((clip) => isPendingUpload(clip, holds));
      if (pending.length === 0) return;
      const nowIso = new Date(timers.now()).toISOString();
      const items = await Promise.all(
        pending.slice(0, UPLOAD_BATCH).map((clip) => prepareUpload(queuedUploadItem(clip, nowIso))),
      );
      const outcome = await syncClips(current, items, adoptSession);
      if (!outcome.ok || outcome.clips.length === 0) return;
      const answered = outcome.clips;
      clips.apply((list) => foldUploadAnswers(list, answered, holds));
    },

    dismissPendingSecret: () => deps.pendingSecret.dismiss(),

    dispose() {
      for (const cancel of waits) cancel();
      waits.clear();
      deps.pendingSecret.dismiss();
    },
  };
}
