// Encryption of single vault secrets as "enc:v2:<iv>:<ciphertext+tag>" texts.
import { authenticationFailure, formatError, PAYLOAD_FORMAT_ERROR } from './errors';
import { fromHex, toHex } from './hex';
import { utf8Decode, utf8Encode } from '../common/utf8';
import { randomBytes, subtle, type CryptoKeyLike } from './platform';

const IV_BYTES = 12;
const TAG_BITS = 128;

/** Encrypts the UTF-8 bytes of the plaintext under the vault key with a fresh random IV. */
export async function encryptSecret(plaintext: string, vaultKey: CryptoKeyLike): Promise<string> {
  const iv = randomBytes(IV_BYTES);
  const bytes = utf8Encode(plaintext);
  try {
    const sealed = await subtle().encrypt(
      { name: 'AES-GCM', iv, tagLength: TAG_BITS },
      vaultKey,
      bytes,
    );
    return `enc:v2:${toHex(iv)}:${toHex(new Uint8Array(sealed))}`;
  } finally {
    bytes.fill(0);
  }
}

/**
 * Decrypts an "enc:v2" text. Rejects with a format error when it is not four fields starting
 * "enc" and "v2", and with an authentication failure when AES-GCM rejects it (wrong key,
 * tampered, truncated or unreadable data). Invalid UTF-8 decodes to U+FFFD.
 */
export async function decryptSecret(payload: string, vaultKey: CryptoKeyLike): Promise<string> {
  const fields = typeof payload === 'string' ? payload.split(':') : [];
  if (fields.length !== 4 || fields[0] !== 'enc' || fields[1] !== 'v2') {
    throw formatError(PAYLOAD_FORMAT_ERROR);
  }
  const iv = fromHex(fields[2] ?? '');
  const sealed = fromHex(fields[3] ?? '');
  if (iv === null || sealed === null) throw authenticationFailure();
  let opened: Uint8Array;
  try {
    opened = new Uint8Array(
      await subtle().decrypt({ name: 'AES-GCM', iv, tagLength: TAG_BITS }, vaultKey, sealed),
    );
  } catch {
    throw authenticationFailure();
  }
  try {
    return utf8Decode(opened);
  } finally {
    opened.fill(0);
  }
}
