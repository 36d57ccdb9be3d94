// Building a clip from a copy made on this device, and the upload items sent for local clips.
import type { ClipboardPayload } from '../host';
import {
  isImageFingerprint,
  isTooLongToSync,
  type Clip,
  type ClipMetadata,
  type ClipUploadItem,
} from '../records';
import { isCodeText, isLinkText } from './classify';
import { isLocalClip } from './listOps';

const DESKTOP_TAGS: readonly string[] = ['desktop'];

const UPLOAD_TYPES = new Set(['image', 'link', 'code']);

export interface CaptureContext {
  // The signed-in user's id, or null when signed out.
  userId: string | null;
  collectionId: string | null;
  // Milliseconds since the Unix epoch.
  now: number;
  // Five characters made of digits and lower-case letters.
  suffix: string;
}

export function clipTypeOf(payload: ClipboardPayload): 'image' | 'link' | 'code' | 'text' {
  if (payload.kind === 'image') return 'image';
  if (isLinkText(payload.content)) return 'link';
  if (isCodeText(payload.content)) return 'code';
  return 'text';
}

// Five random base-36 characters for a local id.
export function randomSuffix(): string {
  let suffix = '';
  for (let i = 0; i < 5; i += 1) suffix += Math.floor(Math.random() * 36).toString(36);
  return suffix;
}

function metadataOf(payload: ClipboardPayload, type: string): ClipMetadata | null {
  // The host keeps the image under the payload's fingerprint; an older host sent it along.
  const picture: ClipMetadata | null = payload.imageBase64
    ? { imageBase64: payload.imageBase64 }
    : isImageFingerprint(payload.contentHash)
      ? { imageFingerprint: payload.contentHash }
      : null;
  if (type === 'image' && picture) {
    const metadata: ClipMetadata = picture;
    if (payload.width !== null && payload.width !== undefined) metadata.width = payload.width;
    if (payload.height !== null && payload.height !== undefined) metadata.height = payload.height;
    metadata.mimeType = 'image/png';
    return metadata;
  }
  if (type === 'link') {
    const link = payload.content.trim();
    return { href: link, sourceUrl: link };
  }
  return null;
}

// The local clip for a copy; `secret_label` is null so that it is a whole clip record.
export function buildLocalClip(payload: ClipboardPayload, context: CaptureContext): Clip {
  const type = clipTypeOf(payload);
  const time = new Date(context.now).toISOString();
  return {
    id: `local_${context.now}_${context.suffix}`,
    user_id: context.userId ?? 'local',
    content: payload.content,
    content_hash: payload.contentHash,
    source_domain: payload.sourceDomain ?? null,
    is_pinned: false,
    is_secret: false,
    secret_label: null,
    use_count: 1,
    clip_type: type,
    collection_id: context.collectionId,
    tags: [...DESKTOP_TAGS],
    metadata: metadataOf(payload, type),
    created_at: time,
    last_copied_at: time,
  };
}

// The upload of a clip just captured: its own creation time is the copy time.
export function captureUploadItem(clip: Clip): ClipUploadItem {
  return {
    content: clip.content,
    content_hash: clip.content_hash,
    source_domain: clip.source_domain ?? null,
    copied_at: clip.created_at,
    clip_type: clip.clip_type,
    metadata: clip.metadata ?? null,
    collection_id: clip.collection_id ?? null,
    tags: [...DESKTOP_TAGS],
  };
}

// The upload of a clip waiting in the queue; fields a stored clip may lack take their fallbacks.
export function queuedUploadItem(clip: Clip, nowIso: string): ClipUploadItem {
  return {
    content: clip.content,
    content_hash: clip.content_hash,
    source_domain: clip.source_domain ?? null,
    copied_at: clip.last_copied_at || clip.created_at || nowIso,
    clip_type: UPLOAD_TYPES.has(clip.clip_type) ? clip.clip_type : 'text',
    metadata: clip.metadata ?? null,
    collection_id: clip.collection_id ?? null,
    tags: Array.isArray(clip.tags) && clip.tags.length > 0 ? clip.tags : [...DESKTOP_TAGS],
  };
}

// Waiting in the queue: local, not a secret, with content short enough to sync, and not trashed
// in the last 15 s.
export function isPendingUpload(clip: Clip, recentlyDeleted: (clip: Clip) => boolean): boolean {
  return (
    isLocalClip(clip) &&
    !clip.is_secret &&
    typeof clip.content === 'string' &&
    clip.content.trim() !== '' &&
    !isTooLongToSync(clip) &&
    !recentlyDeleted(clip)
  );
}
