// Image clips by reference: a clip's picture is kept by the host's store under a fingerprint, and
// the page holds only that; image data from the web service is kept until the host has stored it.
import { isImageFingerprint, type Clip, type ClipMetadata } from '../records';
import type { ClipList } from '../capture';

const DATA_IMAGE = /^data:image\//i;

// The fingerprint of the clip's stored image, or null.
export function storedImageOf(clip: Pick<Clip, 'metadata'>): string | null {
  const fingerprint = clip.metadata?.imageFingerprint;
  return isImageFingerprint(fingerprint) ? fingerprint : null;
}

export function thumbnailUrl(fingerprint: string): string {
  return `ferrowyn://thumbnail/${fingerprint}`;
}

export function imageUrl(fingerprint: string): string {
  return `ferrowyn://image/${fingerprint}`;
}

function dataImage(value: unknown): string | null {
  return typeof value === 'string' && DATA_IMAGE.test(value) ? value : null;
}

// The picture a clip not stored yet carries, as the picker copies it: an image's full image
// first, a component's snapshot (its thumbnail) first.
export function imagePayloadOf(clip: Clip): string | null {
  if (storedImageOf(clip)) return null;
  const meta = clip.metadata;
  if (clip.clip_type === 'image') {
    return dataImage(meta?.imageBase64) ?? dataImage(meta?.thumbnailBase64);
  }
  if (clip.clip_type === 'component') {
    return dataImage(meta?.thumbnailBase64) ?? dataImage(meta?.imageBase64);
  }
  return null;
}

function withoutPayload(metadata: ClipMetadata): ClipMetadata {
  const rest = { ...metadata };
  delete rest.imageBase64;
  delete rest.thumbnailBase64;
  return rest;
}

export interface StoredPicture {
  fingerprint: string;
  width?: number;
  height?: number;
}

// The clip referring to its stored picture instead of carrying it; the size, when given, is the
// stored image's.
export function withStoredImage(clip: Clip, picture: StoredPicture): Clip {
  const metadata: ClipMetadata = {
    ...withoutPayload(clip.metadata ?? {}),
    imageFingerprint: picture.fingerprint,
  };
  if (picture.width !== undefined) metadata.width = picture.width;
  if (picture.height !== undefined) metadata.height = picture.height;
  return { ...clip, metadata };
}

// The clip without the image data it carries, for a picture that cannot be stored.
export function withoutImagePayload(clip: Clip): Clip {
  return clip.metadata ? { ...clip, metadata: withoutPayload(clip.metadata) } : clip;
}

export interface ReferencedImages {
  // In list order (the newest first), each once.
  fingerprints: string[];
  // Those of pinned clips.
  pinned: string[];
}

export function referencedImages(list: ClipList): ReferencedImages {
  const fingerprints: string[] = [];
  const pinned = new Set<string>();
  const seen = new Set<string>();
  for (const clip of list) {
    const fingerprint = storedImageOf(clip);
    if (!fingerprint) continue;
    if (!seen.has(fingerprint)) {
      seen.add(fingerprint);
      fingerprints.push(fingerprint);
    }
    if (clip.is_pinned) pinned.add(fingerprint);
  }
  return { fingerprints, pinned: [...pinned] };
}

// Clips of `next` that carry a picture the list held by reference before (the same clip by id,
// or the same content by hash: an upload's answer, a sync, a realtime change) refer to it again,
// keeping the stored size. The same list when nothing changes.
export function adoptStoredImages(before: ClipList, next: ClipList): ClipList {
  if (next === before) return next;
  let known: { byId: Map<string, Clip>; byHash: Map<string, Clip> } | null = null;
  let changed = false;
  const adopted = next.map((clip) => {
    if (!imagePayloadOf(clip)) return clip;
    if (!known) {
      known = { byId: new Map(), byHash: new Map() };
      for (const listed of before) {
        if (!storedImageOf(listed)) continue;
        known.byId.set(listed.id, listed);
        if (listed.content_hash) known.byHash.set(listed.content_hash, listed);
      }
    }
    const source = known.byId.get(clip.id) ?? known.byHash.get(clip.content_hash);
    if (!source) return clip;
    changed = true;
    return withStoredImage(clip, {
      fingerprint: storedImageOf(source)!,
      width: source.metadata?.width,
      height: source.metadata?.height,
    });
  });
  return changed ? adopted : next;
}
