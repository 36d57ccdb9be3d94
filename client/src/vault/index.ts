// The Secret Vault workflow: unlock, reveal, copy with the clipboard clear, save and auto-lock.
export { createVault, type VaultDeps } from './createVault';
export { VaultSheets } from './VaultSheets';
export { AUTO_LOCK_MS, CLIPBOARD_CLEAR_SECONDS, revealMask } from './rules';
export type { VaultArea, VaultSheetState, VaultState } from './types';
