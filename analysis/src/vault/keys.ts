// The key chain of the vault: passphrase → key-encryption key → unwrapped vault key → key object.
import {
  authenticationFailure,
  formatError,
  KDF_SALT_FORMAT_ERROR,
  UNWRAPPED_KEY_LENGTH_ERROR,
  WRAPPED_KEY_FORMAT_ERROR,
} from './errors';
import { fromHex } from './hex';
import { utf8Encode } from '../common/utf8';
import { subtle, type CryptoKeyLike } from './platform';

export const DEFAULT_KDF_ITERATIONS = 600000;
const VAULT_KEY_BYTES = 32;
const TAG_BITS = 128;

/**
 * Derives the key-encryption key with PBKDF2-HMAC-SHA-256 from the passphrase exactly as typed.
 * Rejects with a format error when the salt is not hex text.
 */
export async function deriveKeyEncryptionKey(
  passphrase: string,
  saltHex: string,
  iterations: number = DEFAULT_KDF_ITERATIONS,
): Promise<CryptoKeyLike> {
  const salt = typeof saltHex === 'string' ? fromHex(saltHex) : null;
  if (salt === null) throw formatError(KDF_SALT_FORMAT_ERROR);
  const secret = utf8Encode(passphrase);
  try {
    const base = await subtle().importKey('raw', secret, { name: 'PBKDF2' }, false, ['deriveKey']);
    return await subtle().deriveKey(
      { name: 'PBKDF2', hash: 'SHA-256', salt, iterations },
      base,
      { name: 'AES-GCM', length: 256 },
      false,
      ['encrypt', 'decrypt'],
    );
  } finally {
    secret.fill(0);
  }
}

/**
 * Decrypts a "wrap:v1:<iv>:<ciphertext+tag>" text into the 32 raw bytes of the vault key; the
 * caller zeroes them once they are imported. Rejects with an authentication failure when the
 * key-encryption key does not open it (a wrong passphrase) or the hex is unreadable, and with a
 * format error when the text or the unwrapped length is wrong.
 */
export async function unwrapVaultKey(
  wrappedKey: string,
  keyEncryptionKey: CryptoKeyLike,
): Promise<Uint8Array> {
  const fields = typeof wrappedKey === 'string' ? wrappedKey.split(':') : [];
  if (fields.length !== 4 || fields[0] !== 'wrap' || fields[1] !== 'v1') {
    throw formatError(WRAPPED_KEY_FORMAT_ERROR);
  }
  const iv = fromHex(fields[2] ?? '');
  const sealed = fromHex(fields[3] ?? '');
  if (iv === null || sealed === null) throw authenticationFailure();
  let opened: ArrayBuffer;
  try {
    opened = await subtle().decrypt(
      { name: 'AES-GCM', iv, tagLength: TAG_BITS },
      keyEncryptionKey,
      sealed,
    );
  } catch {
    throw authenticationFailure();
  }
  const raw = new Uint8Array(opened);
  if (raw.length !== VAULT_KEY_BYTES) {
    raw.fill(0);
    throw formatError(UNWRAPPED_KEY_LENGTH_ERROR);
  }
  return raw;
}

/**
 * Makes the 32 raw bytes a non-extractable AES-256-GCM key. The bytes are copied before this
 * returns, so the caller may zero its buffer straight after the call. Rejects with a format
 * error for any other length, which would otherwise import as a weaker AES key.
 */
export async function importVaultKey(rawKey: Uint8Array): Promise<CryptoKeyLike> {
  if (!(rawKey instanceof Uint8Array) || rawKey.length !== VAULT_KEY_BYTES) {
    throw formatError(UNWRAPPED_KEY_LENGTH_ERROR);
  }
  const copy = rawKey.slice();
  try {
    return await subtle().importKey('raw', copy, { name: 'AES-GCM' }, false, [
      'encrypt',
      'decrypt',
    ]);
  } finally {
    copy.fill(0);
  }
}
