// The clip records of a history file: what an export writes of a clip, and the local clip an
// imported record becomes. The host inlines and stores the pictures; everything else is here.
import type { HistoryRecord } from '../host';
import { storedImageOf } from '../images';
import type { Clip, ClipMetadata } from '../records';
import { isRecord } from '../storage';

// Metadata that belongs to this device (where its picture and long text are kept), never written.
const DEVICE_METADATA = ['imageFingerprint', 'imageBase64', 'thumbnailBase64', 'textElsewhere'];
const CLIP_TYPES = new Set(['text', 'link', 'code', 'image', 'component']);
const FINGERPRINT = /^[0-9a-f]{64}$/;
const DESKTOP_TAGS = ['desktop'];

function portableMetadata(metadata: unknown): ClipMetadata | null {
  if (!isRecord(metadata)) return null;
  const kept: ClipMetadata = { ...metadata };
  for (const name of DEVICE_METADATA) delete kept[name];
  return Object.keys(kept).length > 0 ? kept : null;
}

// The record an export writes for the clip, with its whole `text` (a long text read back from
// where it is kept); null for a Secret Vault item, which stays in the account's vault only.
export function historyRecord(clip: Clip, text: string = clip.content): HistoryRecord | null {
  if (clip.is_secret) return null;
  const record: HistoryRecord = {
    content: text,
    content_hash: clip.content_hash,
    clip_type: clip.clip_type,
    source_domain: clip.source_domain ?? null,
    is_pinned: clip.is_pinned === true,
    use_count: clip.use_count,
    collection_id: clip.collection_id ?? null,
    tags: Array.isArray(clip.tags) ? clip.tags : [],
    metadata: portableMetadata(clip.metadata),
    created_at: clip.created_at,
    last_copied_at: clip.last_copied_at,
  };
  if (clip.shortcut !== undefined) record.shortcut = clip.shortcut;
  if (clip.note !== undefined) record.note = clip.note;
  const fingerprint = storedImageOf(clip);
  if (fingerprint) record.imageFingerprint = fingerprint;
  return record;
}

// Where and when an import happens: imported clips are new clips of this device.
export interface ImportContext {
  // Milliseconds since the Unix epoch.
  now: number;
  userId: string | null;
  // Five random base-36 characters, a new draw each call.
  suffix(): string;
}

// An ISO 8601 time in the form the app writes, or null for text that is no time.
function isoTime(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const time = Date.parse(value);
  return Number.isNaN(time) ? null : new Date(time).toISOString();
}

function text(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

interface StoredImageAnswer {
  fingerprint: string;
  width: number;
  height: number;
}

function storedImageAnswer(value: unknown): StoredImageAnswer | null {
  if (!isRecord(value)) return null;
  const { fingerprint, width, height } = value;
  if (typeof fingerprint !== 'string' || !FINGERPRINT.test(fingerprint)) return null;
  if (typeof width !== 'number' || typeof height !== 'number') return null;
  return { fingerprint, width, height };
}

// The local clip an imported record becomes (the host has stored its picture and worked out its
// content hash), or null for a record the page cannot use. `position` keeps ids apart.
export function importedClip(
  record: unknown,
  position: number,
  context: ImportContext,
): Clip | null {
  if (!isRecord(record)) return null;
  const content = text(record.content);
  const hash = text(record.content_hash);
  if (content === null || hash === null || !FINGERPRINT.test(hash)) return null;
  const type = text(record.clip_type);
  const clipType = type !== null && CLIP_TYPES.has(type) ? type : 'text';
  const picture = storedImageAnswer(record.storedImage);
  if (clipType === 'image' && !picture) return null;
  let metadata = portableMetadata(record.metadata);
  if (picture) {
    metadata = {
      ...metadata,
      imageFingerprint: picture.fingerprint,
      width: picture.width,
      height: picture.height,
    };
  }
  const tags = Array.isArray(record.tags)
    ? record.tags.filter((tag): tag is string => typeof tag === 'string')
    : [];
  const now = new Date(context.now).toISOString();
  const created = isoTime(record.created_at) ?? isoTime(record.last_copied_at) ?? now;
  const useCount = record.use_count;
  const clip: Clip = {
    id: `local_${context.now + position}_${context.suffix()}`,
    user_id: context.userId ?? 'local',
    content,
    content_hash: hash,
    clip_type: clipType,
    source_domain: text(record.source_domain),
    is_pinned: record.is_pinned === true,
    is_secret: false,
    secret_label: null,
    use_count:
      typeof useCount === 'number' && Number.isInteger(useCount) && useCount > 0 ? useCount : 1,
    collection_id: text(record.collection_id),
    tags: tags.length > 0 ? tags : [...DESKTOP_TAGS],
    metadata,
    created_at: created,
    last_copied_at: isoTime(record.last_copied_at) ?? created,
  };
  const shortcut = text(record.shortcut);
  if (shortcut !== null) clip.shortcut = shortcut;
  const note = text(record.note);
  if (note !== null) clip.note = note;
  return clip;
}
