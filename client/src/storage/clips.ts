// The persisted clip list: read once at start, written whole after every change. Pictures live in
// the host's store, so the list holds none but those of clips the host has not stored yet.
import { capUnpinned, isTooLongToSync, type Clip } from '../records';
import { keyValueStore, readJson } from './backend';
import { LOCAL_CLIPS_KEY } from './keys';
import { isLongTextConfirmed } from './longTexts';

// What the record keeps of a long text IndexedDB holds: its beginning, for a row until it is read back.
export const LONG_TEXT_PREVIEW = 2000;

// Unpinned clips written; pinned ones are written besides.
const STORED_CLIPS = 250;

// How the last write went: whole, without the pictures still waiting for the host, or not at all.
export type ClipsWrite = 'written' | 'withoutPictures' | 'failed';

// Elements are not checked one by one: every reader of a clip field copes with a missing value.
// A list written by an earlier version still carries its pictures; the host stores them then.
export function loadLocalClips(): Clip[] {
  const stored = readJson(LOCAL_CLIPS_KEY);
  return Array.isArray(stored) ? (stored as Clip[]) : [];
}

function carriesPicture(clip: Clip): boolean {
  const metadata = clip.metadata;
  return !!metadata && (metadata.imageBase64 != null || metadata.thumbnailBase64 != null);
}

function withoutPicture(clip: Clip): Clip {
  if (!carriesPicture(clip)) return clip;
  const rest = { ...clip.metadata };
  delete rest.imageBase64;
  delete rest.thumbnailBase64;
  return { ...clip, metadata: rest };
}

// A long text IndexedDB has confirmed is written as its beginning and a mark.
function asStored(clip: Clip): Clip {
  if (!isTooLongToSync(clip) || !isLongTextConfirmed(clip.content_hash)) return clip;
  if (clip.metadata?.textElsewhere) return clip;
  return {
    ...clip,
    content: clip.content.slice(0, LONG_TEXT_PREVIEW),
    metadata: { ...clip.metadata, textElsewhere: true },
  };
}

function tryWrite(clips: readonly Clip[]): boolean {
  try {
    keyValueStore().setItem(LOCAL_CLIPS_KEY, JSON.stringify(clips.map(asStored)));
    return true;
  } catch {
    return false;
  }
}

// Writes the pinned clips and the first 250 others, a picture only for a clip the host has not
// stored yet; when storage refuses, the same clips without any picture: no clip is ever left out.
// The caller's list is never changed.
export function saveLocalClips(clips: readonly Clip[]): ClipsWrite {
  const stored = capUnpinned(clips, STORED_CLIPS).map((clip) =>
    clip.metadata?.imageFingerprint ? withoutPicture(clip) : clip,
  );
  if (tryWrite(stored)) return 'written';
  if (stored.some(carriesPicture) && tryWrite(stored.map(withoutPicture))) {
    return 'withoutPictures';
  }
  return 'failed';
}
