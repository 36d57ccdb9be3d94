// What the vault area offers the screens: its visible state and its operations. The vault key itself
// never appears here: it lives in the vault module's closure.
import type { PendingSecret } from '../capture';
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

// Everything the vault's two sheets show, in memory only. The decrypted text is here because the
// reveal sheet shows it; it is dropped on close and on lock.
export interface VaultSheetState {
  // The secret whose reveal sheet is open.
  openSecret: Clip | null;
  revealed: string | null;
  shown: boolean;
  passphrase: string;
  error: string | null;
  saveSheetOpen: boolean;
}

export type VaultState = Omit<VaultView, 'sheetOpen'> & VaultSheetState;

// The vault as its own sheets use it: the contract plus the sheets' state and form actions.
export interface VaultArea extends VaultActions {
  state: Store<VaultState>;
  // The capture pipeline's held-back credential, which the save sheet names.
  pendingSecret: Store<PendingSecret | null>;
  setPassphrase(text: string): void;
  // The reveal sheet's form; nothing happens when signed out, with no open secret, or when the
  // passphrase is only white space.
  submitUnlock(): Promise<void>;
  // The save sheet's form; nothing happens when signed out, with nothing pending, or when the
  // passphrase is only white space.
  submitUnlockAndSave(): Promise<void>;
  copyRevealedSecret(): Promise<void>;
  toggleShown(): void;
  // Closes the reveal sheet; a backdrop click also clears the sheet error.
  closeReveal(options: { backdrop: boolean }): void;
  // Hides the save sheet (the pending secret stays); a backdrop click also clears the sheet error.
  closeSave(options: { backdrop: boolean }): void;
  // Ends the auto-lock and the clipboard countdown.
  dispose(): void;
}
