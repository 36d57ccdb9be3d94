// Texts too long to sync, kept on this device: their content goes to IndexedDB once captured, so
// the list's record holds only their beginning, and comes back from there when the page starts.
import { isTooLongToSync, type Clip } from '../records';
import {
  confirmLongText,
  forgetLongTextConfirmations,
  longTextStore,
  LONG_TEXT_PREVIEW,
} from '../storage';
import type { ClipListStore } from './clipList';

// Put after what is left of a text whose rest could not be read back, so a copy of it is never
// taken for the whole text.
export const LONG_TEXT_LOST = '\n[… the rest of this text could not be read back]';

// Keeps the clip's text in IndexedDB; once it is there, the list is written again without it.
// A failure leaves the text in the list's record.
export async function keepLongText(clips: ClipListStore, clip: Clip): Promise<void> {
  const store = longTextStore();
  if (!store || !isTooLongToSync(clip) || clip.metadata?.textElsewhere) return;
  try {
    await store.put(clip.content_hash, clip.content);
  } catch {
    return;
  }
  confirmLongText(clip.content_hash);
  clips.rewrite();
}

// The clip with its whole text back; without it, the beginning and the note, still marked, so it
// stays a local-only clip.
function withText(clip: Clip, text: string | undefined): Clip {
  if (text === undefined) {
    return { ...clip, content: clip.content.slice(0, LONG_TEXT_PREVIEW) + LONG_TEXT_LOST };
  }
  const metadata = { ...clip.metadata };
  delete metadata.textElsewhere;
  return { ...clip, content: text, metadata: Object.keys(metadata).length ? metadata : null };
}

// At start: the long texts the stored list holds only the beginning of are read back into it, and
// IndexedDB forgets the texts no clip has any more. Texts that cannot be found say so in the clip.
export async function restoreLongTexts(clips: ClipListStore): Promise<void> {
  const store = longTextStore();
  if (!store) return;
  const held = clips.get().filter((clip) => clip.metadata?.textElsewhere === true);
  let found: Map<string, string>;
  try {
    found = await store.get(held.map((clip) => clip.content_hash));
  } catch {
    return;
  }
  for (const hash of found.keys()) confirmLongText(hash);
  if (held.length > 0) {
    clips.apply((list) =>
      list.map((clip) =>
        clip.metadata?.textElsewhere === true ? withText(clip, found.get(clip.content_hash)) : clip,
      ),
    );
  }
  await forgetUnlistedLongTexts(clips);
}

// IndexedDB forgets the texts no clip of the list has any more (cleared or trashed ones); a
// failure leaves them for the next start.
export async function forgetUnlistedLongTexts(clips: ClipListStore): Promise<void> {
  const inUse = new Set(
    clips
      .get()
      .filter(isTooLongToSync)
      .map((clip) => clip.content_hash),
  );
  forgetLongTextConfirmations(inUse);
  await longTextStore()
    ?.keepOnly(inUse)
    .catch(() => undefined);
}
