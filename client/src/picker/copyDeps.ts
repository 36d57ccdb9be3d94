// What the picker's copy actions need: the host's clipboard writes and the toast.
import type { HostPort } from '../host';
import { storedImageOf } from '../images';
import type { Clip } from '../records';

export interface CopyDeps {
  host: Pick<HostPort, 'writeClipboardText' | 'writeClipboardImage' | 'writeClipboardStoredImage'>;
  showToast(text: string): void;
}

// Writes the clip's picture: the host's stored image, else the first data URL of the candidates.
// Answers false when the clip has neither.
export async function writePicture(
  clip: Clip,
  deps: CopyDeps,
  ...candidates: unknown[]
): Promise<boolean> {
  const stored = storedImageOf(clip);
  if (stored) {
    await deps.host.writeClipboardStoredImage(stored);
    return true;
  }
  const picture = firstPicture(...candidates);
  if (!picture) return false;
  await deps.host.writeClipboardImage(picture);
  return true;
}

// The first of the candidates that is a non-empty text: the picture to write, in order of preference.
export function firstPicture(...candidates: unknown[]): string | null {
  for (const candidate of candidates) {
    if (typeof candidate === 'string' && candidate !== '') return candidate;
  }
  return null;
}
