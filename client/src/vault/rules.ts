// The vault's pure decisions: which key information can unlock, how failures read, how a clip
// becomes a secret, and how long a revealed secret's mask is.
import {
  assessSensitivity,
  codeLanguageBadge,
  EXTRA_SECRET_RULES,
  isVaultAuthenticationError,
  type SecretKind,
} from '@ferrowyn/analysis';
import type { PendingSecret } from '../capture';
import type { Clip, VaultKeyInfo } from '../records';
import { failureMessage } from '../state';

export const AUTO_LOCK_MS = 15 * 60 * 1000;
export const CLIPBOARD_CLEAR_SECONDS = 30;

export const MESSAGES = {
  signInToUnlock: 'Sign in to unlock Secret Vault items',
  signInToEncrypt: 'Sign in first to encrypt clips to Secret Vault',
  signInToSave: 'Sign in first to save encrypted secrets to Secret Vault',
  enableFirst: 'Enable Zero-Knowledge Secret Vault in Web Dashboard first.',
  wrongPassphrase: 'Incorrect Master Passphrase.',
  heldKeyFailed: 'Could not decrypt with current Vault Key.',
  unlockFailed: 'Failed to unlock Secret Vault.',
  encryptFailed: 'Failed to encrypt clip',
  saveFailed: 'Failed to save encrypted secret',
  locked: 'Secret Vault locked — key wiped from memory',
  copied: 'Secret copied — auto-clearing clipboard in 30s',
  copyFailed: 'Could not copy secret to OS clipboard',
} as const;

export function savedMessage(label: string): string {
  return `Encrypted & moved "${label}" to Secret Vault!`;
}

export interface UsableKeyInfo extends VaultKeyInfo {
  vault_e2ee_enabled: true;
  vault_kdf_salt: string;
  vault_wrapped_key: string;
}

export function isUsableKeyInfo(info: VaultKeyInfo | null): info is UsableKeyInfo {
  return (
    info !== null &&
    info.vault_e2ee_enabled === true &&
    Boolean(info.vault_kdf_salt) &&
    Boolean(info.vault_wrapped_key)
  );
}

// What an unlock failure shows in its sheet: a rejected AES-GCM tag means the passphrase (or the
// key it unwrapped) is wrong; anything else reads as its own message.
export function unlockFailureText(failure: unknown): string {
  if (isVaultAuthenticationError(failure)) return MESSAGES.wrongPassphrase;
  return failureMessage(failure) || MESSAGES.unlockFailed;
}

// The reveal sheet's mask: one "•" per character, at least 12 and at most 28, so the mask says
// little about the secret's length.
export function revealMask(text: string): string {
  return '•'.repeat(Math.min(28, Math.max(12, text.length)));
}

const MOVABLE_TYPES = new Set(['text', 'code', 'link']);

export function canMoveToVault(clip: Clip): boolean {
  return !clip.is_secret && MOVABLE_TYPES.has(clip.clip_type || 'text');
}

const FALLBACK_BY_TYPE: Record<string, { kind: SecretKind; label: string }> = {
  code: { kind: 'env', label: 'Encrypted Code' },
  link: { kind: 'token', label: 'Private Link' },
  text: { kind: 'note', label: 'Encrypted Note' },
};

// A label is at most this many words, and never longer than this.
const LABEL_WORDS = 4;
const LABEL_LENGTH = 32;
// A word of letters with at most light punctuation: anything with digits or symbols may be the
// secret itself, which the label (stored and shown in the clear) must never carry.
const PLAIN_WORD = /^[\p{L}][\p{L}'’-]*[.,:;!?]?$/u;

// The first plain words of a text, up to the first word that is not one; null when it has none.
export function firstWords(text: string): string | null {
  const words = text.trim().split(/\s+/);
  const kept: string[] = [];
  for (const word of words) {
    if (kept.length === LABEL_WORDS || !PLAIN_WORD.test(word)) break;
    if ([...kept, word].join(' ').length > LABEL_LENGTH) break;
    kept.push(word);
  }
  if (kept.length === 0) return null;
  const label = kept.join(' ').replace(/[.,:;!?]$/, '');
  return kept.length < words.length ? `${label}…` : label;
}

function linkHost(text: string): string | null {
  try {
    return new URL(text.trim()).hostname || null;
  } catch {
    return null;
  }
}

// What a clip without a detected credential is called in the vault: its language, the site it
// links to, or its first words; the type's name when none of these says anything.
function kindLabel(clip: Clip, type: string): string | null {
  if (type === 'code') {
    const language = codeLanguageBadge(clip.content, null);
    if (language.id !== 'code') return `${language.label} snippet`;
  }
  if (type === 'link') {
    const host = linkHost(clip.content);
    if (host) return `Link to ${host}`;
  }
  return firstWords(clip.content);
}

// The pending secret that moving `clip` into the vault saves, or null for secrets, images and
// components. A detected credential names itself (by the same rules capture holds them back with);
// otherwise the clip's kind or first words do, never its source tag, which every desktop capture
// shares.
export function secretForClip(clip: Clip): PendingSecret | null {
  if (!canMoveToVault(clip)) return null;
  const verdict = assessSensitivity(clip.content, { customRules: EXTRA_SECRET_RULES });
  const type = clip.clip_type || 'text';
  const fallback = FALLBACK_BY_TYPE[type] ?? FALLBACK_BY_TYPE.text!;
  return {
    plaintext: clip.content,
    label: verdict.isSensitive ? verdict.label : (kindLabel(clip, type) ?? fallback.label),
    kind: verdict.isSensitive ? verdict.kind : fallback.kind,
    sourceDomain: clip.source_domain || null,
    existingClipId: clip.id,
  };
}
