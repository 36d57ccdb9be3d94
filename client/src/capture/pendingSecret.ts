// A detected credential held back from capture until the user saves it to the vault, dismisses it or 180 s pass.
import type { SecretKind } from '@ferrowyn/analysis';

export const PENDING_SECRET_MS = 180_000;

export interface PendingSecret {
  plaintext: string;
  label: string;
  kind: SecretKind;
  sourceDomain: string | null;
  // Set only when an existing clip is being moved into the vault.
  existingClipId?: string;
}
