// Typed access to the platform's Web Crypto, without the DOM's type library.

/** A Web Crypto key object; the library only ever creates non-extractable AES-GCM keys. */
export interface CryptoKeyLike {
  readonly type: string;
  readonly extractable: boolean;
  readonly algorithm: object;
  readonly usages: readonly string[];
}

export type KeyUsage = 'encrypt' | 'decrypt' | 'deriveKey';

interface AesGcmParams {
  readonly name: 'AES-GCM';
  readonly iv: Uint8Array;
  readonly tagLength: 128;
}

interface SubtleLike {
  importKey(
    format: 'raw',
    keyData: Uint8Array,
    algorithm: { readonly name: 'PBKDF2' | 'AES-GCM' },
    extractable: boolean,
    keyUsages: KeyUsage[],
  ): Promise<CryptoKeyLike>;
  deriveKey(
    algorithm: {
      readonly name: 'PBKDF2';
      readonly hash: 'SHA-256';
      readonly salt: Uint8Array;
      readonly iterations: number;
    },
    baseKey: CryptoKeyLike,
    derivedKeyType: { readonly name: 'AES-GCM'; readonly length: 256 },
    extractable: boolean,
    keyUsages: KeyUsage[],
  ): Promise<CryptoKeyLike>;
  encrypt(algorithm: AesGcmParams, key: CryptoKeyLike, data: Uint8Array): Promise<ArrayBuffer>;
  decrypt(algorithm: AesGcmParams, key: CryptoKeyLike, data: Uint8Array): Promise<ArrayBuffer>;
}

interface PlatformGlobals {
  readonly crypto?: {
    readonly subtle?: SubtleLike;
    getRandomValues(array: Uint8Array): Uint8Array;
  };
}

const platform = globalThis as unknown as PlatformGlobals;

/** The platform's Web Crypto; throws when the platform has none (never in the web view). */
export function subtle(): SubtleLike {
  const service = platform.crypto?.subtle;
  if (service === undefined) throw new Error('Web Crypto is not available');
  return service;
}

export function randomBytes(count: number): Uint8Array {
  const bytes = new Uint8Array(count);
  if (platform.crypto === undefined) throw new Error('Web Crypto is not available');
  platform.crypto.getRandomValues(bytes);
  return bytes;
}
