// Vault endpoints: the wrapped key material, a secret's ciphertext, and saving encrypted secrets.
import { DEFAULT_KDF_ITERATIONS } from '@ferrowyn/analysis';
import type { StoredSession } from '../storage';
import { authorizedRequest, type SessionChanged } from './authorized';
import { clipPath } from './clips';
import { errorText, readObject, readObjectOrEmpty, type JsonObject } from './body';
import type { Clip, VaultKeyInfo } from '../records';
import type { CiphertextOutcome, SecretSaveOutcome } from './records';

const LEGACY_SECRET = 'Legacy pre-E2EE secret — re-save in Dashboard to encrypt locally.';

function textOrNull(value: unknown): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}

export function vaultKeyInfoFrom(answer: JsonObject): VaultKeyInfo {
  const iterations = answer.vault_kdf_iterations;
  return {
    vault_e2ee_enabled: Boolean(answer.vault_e2ee_enabled),
    vault_kdf_salt: textOrNull(answer.vault_kdf_salt),
    vault_kdf_iterations:
      typeof iterations === 'number' && iterations ? iterations : DEFAULT_KDF_ITERATIONS,
    vault_wrapped_key: textOrNull(answer.vault_wrapped_key),
  };
}

// Null on an error status or a body that is not JSON; rejects when no answer arrived.
export async function fetchVaultKeys(
  session: StoredSession,
  onSessionChanged?: SessionChanged,
): Promise<VaultKeyInfo | null> {
  const response = await authorizedRequest(session, '/api/vault/keys', {}, onSessionChanged);
  if (!response.ok) return null;
  try {
    return vaultKeyInfoFrom(await readObject(response));
  } catch {
    return null;
  }
}

// Rejects only when no answer arrived.
export async function fetchClipCiphertext(
  session: StoredSession,
  id: string,
  onSessionChanged?: SessionChanged,
): Promise<CiphertextOutcome> {
  const path = `${clipPath(id)}/decrypt`;
  const options = { method: 'POST', body: {} };
  const response = await authorizedRequest(session, path, options, onSessionChanged);
  const answer = await readObjectOrEmpty(response);
  if (!response.ok) {
    return {
      ok: false,
      error: errorText(answer, `Unable to fetch encrypted secret (${response.status})`),
    };
  }
  if (answer.mode === 'e2ee' && typeof answer.ciphertext === 'string') {
    return {
      ok: true,
      ciphertext: answer.ciphertext,
      secret_label: typeof answer.secret_label === 'string' ? answer.secret_label : null,
    };
  }
  return { ok: false, error: errorText(answer, LEGACY_SECRET) };
}

async function savedClip(response: Response, fallback: string): Promise<SecretSaveOutcome> {
  const answer = await readObjectOrEmpty(response);
  if (response.ok && typeof answer.clip === 'object' && answer.clip !== null) {
    return { ok: true, clip: answer.clip as Clip };
  }
  return { ok: false, error: errorText(answer, `${fallback} (HTTP ${response.status})`) };
}

export interface NewSecret {
  ciphertext: string;
  label: string;
  kind: string;
  sourceDomain?: string | null;
}

// Stores a new pinned secret whose content is the ciphertext. Rejects only when no answer arrived.
export async function createEncryptedSecret(
  session: StoredSession,
  secret: NewSecret,
  onSessionChanged?: SessionChanged,
): Promise<SecretSaveOutcome> {
  const body = {
    content: secret.ciphertext,
    is_secret: true,
    is_pinned: true,
    secret_label: secret.label,
    source_domain: secret.sourceDomain ?? null,
    clip_type: 'text',
    metadata: { secretKind: secret.kind },
  };
  const options = { method: 'POST', body };
  const response = await authorizedRequest(session, '/api/clips', options, onSessionChanged);
  return savedClip(response, 'Failed to save encrypted secret');
}

// Replaces an existing clip's content with the ciphertext. Rejects only when no answer arrived.
export async function encryptExistingClip(
  session: StoredSession,
  id: string,
  secret: Omit<NewSecret, 'sourceDomain'>,
  onSessionChanged?: SessionChanged,
): Promise<SecretSaveOutcome> {
  const body = {
    content: secret.ciphertext,
    is_secret: true,
    secret_label: secret.label,
    secret_kind: secret.kind,
  };
  const options = { method: 'PATCH', body };
  const response = await authorizedRequest(session, clipPath(id), options, onSessionChanged);
  return savedClip(response, 'Failed to encrypt clip');
}
