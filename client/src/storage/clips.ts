// The persisted clip list: read once at start, written whole after every change, capped for the quota.
import { capUnpinned, isTooLongToSync, type Clip } from '../records';
import { keyValueStore, readJson } from './backend';
import { LOCAL_CLIPS_KEY } from './keys';
import { isLongTextConfirmed } from './longTexts';

// What the record keeps of a long text IndexedDB holds: its beginning, for a row until it is read back.
export const LONG_TEXT_PREVIEW = 2000;

// Unpinned clips written; pinned ones are written besides.
const STORED_CLIPS = 250;
const FALLBACK_CLIPS = 120;

// Elements are not checked one by one: every reader of a clip field copes with a missing value.
export function loadLocalClips(): Clip[] {
  const stored = readJson(LOCAL_CLIPS_KEY);
  return Array.isArray(stored) ? (stored as Clip[]) : [];
}

function withoutFullImage(clip: Clip): Clip {
  const metadata = clip.metadata;
  if (metadata?.imageBase64 === undefined || metadata.imageBase64 === null) return clip;
  const rest = { ...metadata };
  delete rest.imageBase64;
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

// Writes the pinned clips and the first 250 others; when storage refuses (full images fill the
// quota), the pinned and the first 120 others without their full-size images; failing that,
// nothing. The caller's list is never changed.
export function saveLocalClips(clips: readonly Clip[]): void {
  if (tryWrite(capUnpinned(clips, STORED_CLIPS))) return;
  tryWrite(capUnpinned(clips, FALLBACK_CLIPS).map(withoutFullImage));
}
