// The vault's pure decisions: how a clip becomes a secret, the reveal mask, failure texts.
import { VaultCryptoError } from '@ferrowyn/analysis';
import { describe, expect, test } from 'vitest';
import type { Clip } from '../records';
import { clip } from '../test-support/clips';
import { isUsableKeyInfo, MESSAGES, revealMask, secretForClip, unlockFailureText } from './rules';

const textClip = (fields: Partial<Clip>) =>
  clip('c1', { content: 'hello there', source_domain: null, ...fields });

describe('moving a clip into the vault', () => {
  test.each<[string | undefined, string, string | null, string, string]>([
    ['text', 'hello there', null, 'hello there', 'note'],
    [undefined, 'hello there', 'desktop:linux', 'hello there', 'note'],
    ['text', 'Standup notes: ship the picker on Friday', null, 'Standup notes: ship the…', 'note'],
    ['text', 'my bank password is hunter2', null, 'my bank password is…', 'note'],
    ['text', 'my pin 4242 for the card', null, 'my pin…', 'note'],
    ['text', 'x9f8-a7b6-c5d4', null, 'Encrypted Note', 'note'],
    ['code', 'def handler(event):\n    return event\n', 'app:Code', 'Python snippet', 'env'],
    ['code', '{{ x9 }} => [[ y8 ]] ;', null, 'Encrypted Code', 'env'],
    ['link', 'https://internal.example/reset?token=abc', null, 'Link to internal.example', 'token'],
    [
      'code',
      'DATABASE_PASSWORD=hunter2-but-much-longer-9f8e7d',
      'desktop:linux',
      '.env Secret',
      'env',
    ],
  ])(
    'a %s clip "%s" from %s is labelled "%s" with kind %s',
    (clip_type, content, source_domain, label, kind) => {
      expect(secretForClip(textClip({ clip_type, content, source_domain }))).toEqual({
        plaintext: content,
        label,
        kind,
        sourceDomain: source_domain,
        existingClipId: 'c1',
      });
    },
  );

  test('a detected credential names itself, and the content goes in untrimmed', () => {
    const content = '  ghp_R2d2C3poBb8y1Wan9Kenobi0Jabba7Solo44\n';
    const secret = secretForClip(
      textClip({ clip_type: 'text', source_domain: 'github.com', content }),
    );
    expect(secret).toMatchObject({ label: 'GitHub Token', kind: 'api_key', plaintext: content });
  });

  test.each(['image', 'component'])('a %s clip is not moved', (clip_type) => {
    expect(secretForClip(textClip({ clip_type }))).toBeNull();
  });

  test('a secret is not moved again', () => {
    expect(secretForClip(textClip({ clip_type: 'text', is_secret: true }))).toBeNull();
  });
});

test.each([
  ['abc', 12],
  ['x'.repeat(20), 20],
  ['x'.repeat(500), 28],
])('the mask of a %s-like secret has %i dots', (text, length) => {
  expect(revealMask(text)).toBe('•'.repeat(length));
});

test('key information unlocks only when enabled with a salt and a wrapped key', () => {
  const info = {
    vault_e2ee_enabled: true,
    vault_kdf_salt: 'ab',
    vault_kdf_iterations: 600000,
    vault_wrapped_key: 'wrap:v1:00:00',
  };
  expect(isUsableKeyInfo(info)).toBe(true);
  expect(isUsableKeyInfo({ ...info, vault_e2ee_enabled: false })).toBe(false);
  expect(isUsableKeyInfo({ ...info, vault_kdf_salt: null })).toBe(false);
  expect(isUsableKeyInfo({ ...info, vault_wrapped_key: null })).toBe(false);
  expect(isUsableKeyInfo(null)).toBe(false);
});

test('unlock failures read as the wrong passphrase, their message, or the fallback', () => {
  expect(unlockFailureText(new VaultCryptoError('authentication', 'tag'))).toBe(
    MESSAGES.wrongPassphrase,
  );
  expect(
    unlockFailureText(new VaultCryptoError('format', 'Invalid wrapped vault key format')),
  ).toBe('Invalid wrapped vault key format');
  expect(unlockFailureText(new Error(''))).toBe(MESSAGES.unlockFailed);
});
