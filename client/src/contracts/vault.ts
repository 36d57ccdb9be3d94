// What the vault area offers the screens: its visible state and its operations. The vault key itself
// never appears here: it lives in the vault module's closure.
import type { Clip } from '../records';
import type { Store } from '../state';

export interface VaultView {
  unlocked: boolean;
  // A vault operation runs; disables the sheets' forms and the banner's save button.
  busy: boolean;
  // Seconds left before the clipboard is cleared after a secret was copied, or null.
  countdown: number | null;
  // Whether one of the vault's sheets is open (the picker's keys are suspended meanwhile).
  sheetOpen: boolean;
}

export interface VaultActions {
  view: Store<VaultView>;
  // Opens the reveal sheet for a secret clip.
  openSecret(clip: Clip): void;
  // Moves a text, code or link clip into the vault (the row's encrypt button).
  encryptClipToVault(clip: Clip): Promise<void>;
  // Saves the pending secret (the banner's button).
  savePendingSecret(): Promise<void>;
  // Drops the key; `silent` leaves out the toast.
  lockVault(options: { silent: boolean }): void;
  // Forgets the vault key information fetched from the service (sign-out does this after a silent
  // lock); the next unlock fetches it again.
  forgetKeyInfo(): void;
}
