// From the Master Vault Passphrase to the vault key object, with the raw key bytes zeroed at once.
import {
  deriveKeyEncryptionKey,
  importVaultKey,
  unwrapVaultKey,
  type CryptoKeyLike,
} from '@ferrowyn/analysis';
import type { UsableKeyInfo } from './rules';

// Rejects with an authentication failure for a wrong passphrase and with a format error for
// malformed key information; no key material outlives a failure.
export async function unlockVaultKey(
  passphrase: string,
  info: UsableKeyInfo,
): Promise<CryptoKeyLike> {
  // The passphrase goes in exactly as typed: surrounding spaces are part of it.
  const keyEncryptionKey = await deriveKeyEncryptionKey(
    passphrase,
    info.vault_kdf_salt,
    info.vault_kdf_iterations,
  );
  const raw = await unwrapVaultKey(info.vault_wrapped_key, keyEncryptionKey);
  try {
    return await importVaultKey(raw);
  } finally {
    raw.fill(0);
  }
}
