// The state nonce of a browser sign-in: 24 random bytes as 48 lower-case hexadecimal digits.

export const NONCE_BYTES = 24;

export type RandomSource = (bytes: Uint8Array) => Uint8Array;

export const systemRandom: RandomSource = (bytes) => crypto.getRandomValues(bytes);

export function makeStateNonce(random: RandomSource = systemRandom): string {
  const bytes = random(new Uint8Array(NONCE_BYTES));
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
}
