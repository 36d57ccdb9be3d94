// The vault as its own sheets see it: the sheets' state and form actions around the contract.
import type { PendingSecret } from '../capture';
import type { VaultActions, VaultView } from '../contracts';
import type { Clip } from '../records';
import type { Store } from '../state';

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
