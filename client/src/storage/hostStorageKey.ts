// Asks the desktop host for the session storage key it keeps in the OS credential store.
import { invoke, isInsideHost } from '../host';

interface StorageKeyAnswer {
  key: string;
  protection: 'keychain' | 'key-file';
}

interface HostStorageKey {
  key: CryptoKey;
  protection: StorageKeyAnswer['protection'];
}

function isStorageKeyAnswer(value: unknown): value is StorageKeyAnswer {
  if (typeof value !== 'object' || value === null) return false;
  const answer = value as Record<string, unknown>;
  return (
    typeof answer.key === 'string' &&
    (answer.protection === 'keychain' || answer.protection === 'key-file')
  );
}

// Answers undefined outside the host. Rejects when the host answers with an error or a malformed
// key. The raw key bytes are zeroed once imported; the imported key cannot be exported again.
export async function hostStorageKey(): Promise<HostStorageKey | undefined> {
  if (!isInsideHost()) return undefined;
  const answer = await invoke('get_storage_key');
  if (!isStorageKeyAnswer(answer)) throw new Error('malformed storage key answer');
  const raw = Uint8Array.from(atob(answer.key), (c) => c.charCodeAt(0));
  try {
    if (raw.length !== 32) throw new Error('storage key is not 256 bits');
    const key = await crypto.subtle.importKey('raw', raw, 'AES-GCM', false, ['encrypt', 'decrypt']);
    return { key, protection: answer.protection };
  } finally {
    raw.fill(0);
  }
}
