// A detected credential held back from capture until the user saves it to the vault, dismisses it or 180 s pass.
import type { SecretKind } from '@ferrowyn/analysis';
import { timerSlot, type Store, type Timers } from '../state';

export const PENDING_SECRET_MS = 180_000;

export interface PendingSecret {
  plaintext: string;
  label: string;
  kind: SecretKind;
  sourceDomain: string | null;
  // Set only when an existing clip is being moved into the vault.
  existingClipId?: string;
}

export interface PendingSecretTimer {
  // Makes `secret` the pending one, replacing any, and restarts the 180 s timer.
  hold(secret: PendingSecret): void;
  // Drops the pending secret and cancels the timer.
  dismiss(): void;
}

// When the timer fires it drops whatever is pending then, also a secret put there without it,
// and tells `onExpired` which one that was.
export function createPendingSecretTimer(
  store: Store<PendingSecret | null>,
  timers: Timers,
  onExpired?: (secret: PendingSecret) => void,
): PendingSecretTimer {
  const timer = timerSlot(timers);
  return {
    hold(secret) {
      store.update(() => secret);
      timer.start(PENDING_SECRET_MS, () => {
        const expired = store.get();
        store.update(() => null);
        if (expired) onExpired?.(expired);
      });
    },
    dismiss() {
      timer.cancel();
      store.update(() => null);
    },
  };
}
