// The AES-GCM key that seals the session tokens: from the host's credential store, or, in browser
// preview, a non-extractable key kept in IndexedDB.
import { hostStorageKey } from './hostStorageKey';
import { browserStorageKey } from './browserStorageKey';

// Where the key lives: the OS credential store, a user-only key file beside the profile (no
// credential store answered), or the browser's IndexedDB.
export type SessionProtection = 'keychain' | 'key-file' | 'browser';

export interface SessionKey {
  key: CryptoKey;
  protection: SessionProtection;
}

export type SessionKeySource = () => Promise<SessionKey>;

async function platformSessionKey(): Promise<SessionKey> {
  return (await hostStorageKey()) ?? { key: await browserStorageKey(), protection: 'browser' };
}

let source: SessionKeySource = platformSessionKey;
let pending: Promise<SessionKey> | null = null;
let resolved: SessionProtection | null = null;

// Puts another source in place (tests have neither a host nor IndexedDB); null restores the platform's.
export function replaceSessionKeySource(replacement: SessionKeySource | null): void {
  source = replacement ?? platformSessionKey;
  pending = null;
  resolved = null;
}

// Resolves the key once per run; a failed attempt is forgotten so the next call tries again.
export function sessionKey(): Promise<SessionKey> {
  if (!pending) {
    const attempt = source().then((found) => {
      resolved = found.protection;
      return found;
    });
    attempt.catch(() => {
      if (pending === attempt) pending = null;
    });
    pending = attempt;
  }
  return pending;
}

// The protection in use once the key has been resolved, for the settings screen's OS line.
export function sessionProtection(): SessionProtection | null {
  return resolved;
}

// Resolves the key if need be and answers where it lives; null when no key can be had.
export async function resolveSessionProtection(): Promise<SessionProtection | null> {
  try {
    return (await sessionKey()).protection;
  } catch {
    return null;
  }
}

// The one note the settings screen adds when the tokens are not kept under a credential store.
export function sessionProtectionNote(protection: SessionProtection | null): string | null {
  return protection === 'key-file' ? 'Session key: user-only file (no credential store)' : null;
}
