// The Secret Vault workflow: unlock, reveal, copy with the clipboard clear, save and auto-lock.
export type { VaultActions, VaultView } from './types';
