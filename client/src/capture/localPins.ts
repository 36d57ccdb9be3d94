// Pins made here on clips the service does not hold yet. An upload carries no pin, so the service's
// copy of such a clip comes back unpinned: every path that swaps the local clip for it keeps the pin,
// and the pin is then sent to the service, after which the service's own value holds again.
import type { Clip } from '../records';
import { isLocalClip } from '../records';

export interface LocalPins {
  // Whether the content was pinned here and the service has not been told yet.
  holds(contentHash: string): boolean;
  // The user pinned or unpinned a clip that exists only here.
  mark(contentHash: string, pinned: boolean): void;
  // The service holds the pin now, or the user changed it on the service's copy.
  settle(contentHash: string): void;
  // The service's copy of a clip, pinned when its content was pinned here (the same clip otherwise).
  carry(stored: Clip): Clip;
  // The service clips of `list` whose pin is still to be sent.
  unsent(list: readonly Clip[]): Clip[];
}

// Starts from the pinned local clips of the stored list, so a pin made in an earlier run is kept.
export function createLocalPins(initial: readonly Clip[]): LocalPins {
  const hashes = new Set(
    initial.filter((clip) => isLocalClip(clip) && clip.is_pinned).map((clip) => clip.content_hash),
  );
  return {
    holds: (hash) => hashes.has(hash),
    mark(hash, pinned) {
      if (pinned) hashes.add(hash);
      else hashes.delete(hash);
    },
    settle: (hash) => void hashes.delete(hash),
    carry: (stored) =>
      !stored.is_pinned && hashes.has(stored.content_hash)
        ? { ...stored, is_pinned: true }
        : stored,
    unsent: (list) =>
      list.filter((clip) => !isLocalClip(clip) && clip.is_pinned && hashes.has(clip.content_hash)),
  };
}
