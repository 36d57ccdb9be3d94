// Clip endpoints: the list, the batched sync upload, pinning and trashing.
import type { StoredSession } from '../storage';
import { authorizedRequest, type SessionChanged } from './authorized';
import { failureMessage } from '../state';
import { errorText, readObject, readObjectOrEmpty } from './body';
import type { Clip, ClipUploadItem, Collection } from '../records';
import type { SyncOutcome } from './records';

const SYNC_BATCH = 20;

// The listing's page size; later pages are asked for with an offset.
export const CLIP_PAGE = 150;

// Whether a failed request's status says the service is not there: no answer at all (0), or a
// 5xx from the service or a proxy in front of it.
export function meansUnreachable(status: number): boolean {
  return status === 0 || status >= 500;
}

// The clip listing answered with an error status.
export class ClipFetchError extends Error {
  constructor(readonly status: number) {
    super(`Failed to load clips (${status})`);
  }
}

// Ids come from the service or from realtime deliveries; escaping keeps an odd id inside its path.
export function clipPath(id: string): string {
  return `/api/clips/${encodeURIComponent(id)}`;
}

// Up to 150 clips of the account, from the `offset`-th on in the service's order (pinned first,
// then the latest copy first). Rejects with a ClipFetchError ("Failed to load clips ({status})")
// on an error status, and when the body is not JSON or no answer arrived.
export async function fetchClips(
  session: StoredSession,
  onSessionChanged?: SessionChanged,
  offset = 0,
): Promise<Clip[]> {
  const path = `/api/clips?limit=${CLIP_PAGE}${offset > 0 ? `&offset=${offset}` : ''}`;
  const response = await authorizedRequest(session, path, {}, onSessionChanged);
  if (!response.ok) throw new ClipFetchError(response.status);
  const { clips } = await readObject(response);
  return Array.isArray(clips) ? (clips as Clip[]) : [];
}

// The account's collections; empty on an error status. Rejects when the body is not JSON.
export async function fetchCollections(
  session: StoredSession,
  onSessionChanged?: SessionChanged,
): Promise<Collection[]> {
  const response = await authorizedRequest(session, '/api/collections', {}, onSessionChanged);
  if (!response.ok) return [];
  const { collections } = await readObject(response);
  return Array.isArray(collections) ? (collections as Collection[]) : [];
}

// Uploads the first 20 items and answers the service's stored clips for them. Never rejects.
export async function syncClips(
  session: StoredSession,
  items: readonly ClipUploadItem[],
  onSessionChanged?: SessionChanged,
): Promise<SyncOutcome> {
  if (items.length === 0) return { ok: true, clips: [] };
  try {
    const response = await authorizedRequest(
      session,
      '/api/clips/sync',
      { method: 'POST', body: { items: items.slice(0, SYNC_BATCH) } },
      onSessionChanged,
    );
    if (!response.ok) {
      const answer = await readObjectOrEmpty(response);
      const error = errorText(answer, `Sync failed (HTTP ${response.status})`);
      return { ok: false, status: response.status, error };
    }
    const { clips } = await readObject(response);
    return { ok: true, clips: Array.isArray(clips) ? (clips as Clip[]) : [] };
  } catch (failure: unknown) {
    return { ok: false, status: 0, error: failureMessage(failure) || 'Network error' };
  }
}

export function uploadClip(
  session: StoredSession,
  item: ClipUploadItem,
  onSessionChanged?: SessionChanged,
): Promise<SyncOutcome> {
  return syncClips(session, [item], onSessionChanged);
}

// Answers whether the service accepted the change; rejects when no answer arrived.
export async function setClipPinned(
  session: StoredSession,
  id: string,
  pinned: boolean,
  onSessionChanged?: SessionChanged,
): Promise<boolean> {
  const options = { method: 'PATCH', body: { is_pinned: pinned } };
  const response = await authorizedRequest(session, clipPath(id), options, onSessionChanged);
  return response.ok;
}

// Moves the clip to the service's trash; answers whether it accepted. Rejects when no answer arrived.
export async function deleteClip(
  session: StoredSession,
  id: string,
  onSessionChanged?: SessionChanged,
): Promise<boolean> {
  const status = await deleteClipStatus(session, id, onSessionChanged);
  return status >= 200 && status < 300;
}

// Like deleteClip, answering the service's status: 404 means the clip is gone already.
export async function deleteClipStatus(
  session: StoredSession,
  id: string,
  onSessionChanged?: SessionChanged,
): Promise<number> {
  const options = { method: 'DELETE' };
  const response = await authorizedRequest(session, clipPath(id), options, onSessionChanged);
  return response.status;
}
