// What the picker's copy actions need: the host's clipboard writes and the toast.
import type { HostPort } from '../host';

export interface CopyDeps {
  host: Pick<HostPort, 'writeClipboardText' | 'writeClipboardImage'>;
  showToast(text: string): void;
}

// The first of the candidates that is a non-empty text: the picture to write, in order of preference.
export function firstPicture(...candidates: unknown[]): string | null {
  for (const candidate of candidates) {
    if (typeof candidate === 'string' && candidate !== '') return candidate;
  }
  return null;
}
