// Recognises a JSON Web Token and decodes its header and payload; the signature is not checked.
import { utf8Decode } from '../common/utf8';
import { base64DecodeForgiving } from '../transforms/codec';
import type { JwtInsight } from './types';

const PART = /^[A-Za-z0-9_-]+$/;
// Date can hold instants up to 8.64e15 ms either side of 1970.
const MAX_DATE_MS = 8.64e15;

function decodePart(part: string): Record<string, unknown> | null {
  let base64 = part.replace(/-/g, '+').replace(/_/g, '/');
  while (base64.length % 4 !== 0) base64 += '=';
  const bytes = base64DecodeForgiving(base64);
  if (!bytes) return null;
  try {
    const value: unknown = JSON.parse(utf8Decode(bytes));
    if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
    return value as Record<string, unknown>;
  } catch {
    return null;
  }
}

/**
 * A token record when the text is three base64url parts whose first two decode to JSON objects.
 * `isExpired` compares `exp` with `now`; an `exp` too far out to be a date still decides
 * `isExpired`, but `expiresAt` is then null.
 */
export function detectJwt(text: string, now: number = Date.now()): JwtInsight | null {
  if (typeof text !== 'string') return null;
  const value = text.trim();
  if (!value.startsWith('eyJ') || value.length < 30 || value.length > 8192) return null;
  const parts = value.split('.');
  if (parts.length !== 3 || !parts.every((part) => PART.test(part))) return null;
  const header = decodePart(parts[0] as string);
  const payload = header && decodePart(parts[1] as string);
  if (!header || !payload) return null;
  let expiresAt: string | null = null;
  let isExpired: boolean | null = null;
  if (typeof payload.exp === 'number' && !Number.isNaN(payload.exp)) {
    const expiryMs = payload.exp * 1000;
    isExpired = expiryMs < now;
    if (Math.abs(expiryMs) <= MAX_DATE_MS) expiresAt = new Date(expiryMs).toISOString();
  }
  return { kind: 'jwt', header, payload, expiresAt, isExpired };
}
