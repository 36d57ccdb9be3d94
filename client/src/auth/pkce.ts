// The code exchange of a browser sign-in: a random one-time verifier that never leaves the app,
// and its SHA-256 challenge, which goes into the sign-in page's link. The page hands back a code
// bound to the challenge; only the verifier redeems it.
import { systemRandom, type RandomSource } from './nonce';

export const VERIFIER_BYTES = 32;

function base64Url(bytes: Uint8Array): string {
  const binary = Array.from(bytes, (byte) => String.fromCharCode(byte)).join('');
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// 32 random bytes as 43 base64url characters.
export function makeCodeVerifier(random: RandomSource = systemRandom): string {
  return base64Url(random(new Uint8Array(VERIFIER_BYTES)));
}

// The S256 challenge: the verifier's SHA-256 digest in unpadded base64url.
export async function codeChallenge(verifier: string): Promise<string> {
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(verifier));
  return base64Url(new Uint8Array(digest));
}
