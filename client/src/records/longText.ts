// Texts too long to sync: over 10,000 UTF-8 bytes once trimmed, they are kept on this device only
// (up to the 1 MiB the host reports) and never uploaded.
import type { Clip } from './clip';

export const SYNC_TEXT_LIMIT = 10_000;
// The label their rows carry.
export const LOCAL_ONLY_LABEL = 'Local only — too long to sync';

// UTF-8 bytes of a text, stopping once past `limit` (a megabyte text is not walked to its end).
function utf8LengthPast(text: string, limit: number): number {
  let bytes = 0;
  for (let at = 0; at < text.length && bytes <= limit; at += 1) {
    const unit = text.charCodeAt(at);
    if (unit < 0x80) bytes += 1;
    else if (unit < 0x800) bytes += 2;
    // A surrogate pair is four bytes, two for each half.
    else if (unit >= 0xd800 && unit <= 0xdfff) bytes += 2;
    else bytes += 3;
  }
  return bytes;
}

export function isTextTooLongToSync(text: string): boolean {
  const trimmed = text.trim();
  if (trimmed.length > SYNC_TEXT_LIMIT) return true;
  if (trimmed.length * 3 <= SYNC_TEXT_LIMIT) return false;
  return utf8LengthPast(trimmed, SYNC_TEXT_LIMIT) > SYNC_TEXT_LIMIT;
}

// A text clip kept here only for its length; its content may live outside the list's record.
export function isTooLongToSync(clip: Pick<Clip, 'content' | 'clip_type' | 'metadata'>): boolean {
  if (clip.clip_type === 'image' || clip.clip_type === 'component') return false;
  if (clip.metadata?.textElsewhere === true) return true;
  return typeof clip.content === 'string' && isTextTooLongToSync(clip.content);
}
