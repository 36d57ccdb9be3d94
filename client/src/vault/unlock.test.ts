// Unlocking and revealing against the real stand-in service with real Web Crypto: both sheets,
// the failure table, and what the held key does.
import { afterEach, describe, expect, test } from 'vitest';
import { enableVault, injectFault, clearFaults, serviceSql } from '../test-support';
import { MESSAGES } from './rules';
import {
  idle,
  PASSPHRASE,
  pendingSecret,
  storedSecret,
  unlockReveal,
  vaultKeyOf,
  vaultRig,
  type VaultRig,
} from './vault.fixture';

const SECRET = 'sk_live_51HqLyjWDarjtT1zdp7dcXYZ0123456789abcdef';

let rig: VaultRig | null = null;
afterEach(async () => {
  rig?.vault.dispose();
  rig = null;
  await clearFaults();
});

// A key of some other vault: it opens nothing of this account's.
const foreignKey = () =>
  crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false, ['encrypt', 'decrypt']);

async function rigWithSecret(passphrase = PASSPHRASE) {
  rig = await vaultRig(passphrase);
  const secret = await storedSecret(rig, SECRET, await vaultKeyOf(rig.session.get()!, passphrase));
  return { rig, secret };
}

describe('the reveal sheet', () => {
  test('unlocks with the passphrase exactly as typed, spaces included', async () => {
    const { rig, secret } = await rigWithSecret('  spaced passphrase  ');
    rig.vault.openSecret(secret);
    await idle(rig.vault);
    expect(rig.vault.view.get()).toMatchObject({ unlocked: false, sheetOpen: true });

    await unlockReveal(rig.vault, 'spaced passphrase');
    expect(rig.vault.state.get()).toMatchObject({
      error: MESSAGES.wrongPassphrase,
      unlocked: false,
      revealed: null,
    });

    await unlockReveal(rig.vault, '  spaced passphrase  ');
    expect(rig.vault.state.get()).toMatchObject({
      unlocked: true,
      revealed: SECRET,
      shown: false,
      passphrase: '',
      error: null,
    });
  });

  test('a passphrase of only spaces is not submitted', async () => {
    const { rig, secret } = await rigWithSecret();
    rig.vault.openSecret(secret);
    await unlockReveal(rig.vault, '   ');
    expect(rig.vault.state.get()).toMatchObject({ busy: false, error: null, unlocked: false });
  });

  test('a passphrase that unwraps the key but cannot open this secret does not unlock', async () => {
    const { rig } = await rigWithSecret();
    const foreign = await storedSecret(rig, 'other vault', await foreignKey());
    rig.vault.openSecret(foreign);
    await unlockReveal(rig.vault);
    expect(rig.vault.state.get()).toMatchObject({
      error: MESSAGES.wrongPassphrase,
      unlocked: false,
    });
  });

  test('while unlocked a secret opens decrypted, and one the held key cannot open says so', async () => {
    const { rig, secret } = await rigWithSecret();
    rig.vault.openSecret(secret);
    await unlockReveal(rig.vault);
    rig.vault.closeReveal({ backdrop: false });

    rig.vault.openSecret(secret);
    await idle(rig.vault);
    expect(rig.vault.state.get()).toMatchObject({ revealed: SECRET, error: null });

    const foreign = await storedSecret(rig, 'other vault', await foreignKey());
    rig.vault.openSecret(foreign);
    await idle(rig.vault);
    expect(rig.vault.state.get()).toMatchObject({
      revealed: null,
      error: MESSAGES.heldKeyFailed,
      unlocked: true,
    });
  });

  test.each([
    ['an error status', 500, 'Injected fault (500)'],
    ['a missing clip', 0, 'Clip not found'],
  ])('a ciphertext request answered with %s shows the service text', async (_, status, text) => {
    const { rig, secret } = await rigWithSecret();
    const clip = status === 0 ? { ...secret, id: 'no-such-clip' } : secret;
    if (status) {
      await injectFault({
        method: 'POST',
        path: `/api/clips/${secret.id}/decrypt`,
        status,
        count: 1,
      });
    }
    rig.vault.openSecret(clip);
    await unlockReveal(rig.vault);
    expect(rig.vault.state.get()).toMatchObject({ error: text, unlocked: false });
  });

  test('a secret stored before end-to-end encryption asks to be re-saved', async () => {
    const { rig, secret } = await rigWithSecret();
    await serviceSql(`UPDATE clips SET content = 'plain old secret' WHERE id = '${secret.id}'`);
    rig.vault.openSecret(secret);
    await unlockReveal(rig.vault);
    expect(rig.vault.state.get().error).toBe(
      'Legacy pre-E2EE secret — re-save in Dashboard to encrypt locally.',
    );
  });
});

describe('the save sheet', () => {
  test('unlocks, saves and closes; the pending secret goes', async () => {
    rig = await vaultRig();
    rig.pending.update(() => pendingSecret(SECRET));
    await rig.vault.savePendingSecret();
    expect(rig.vault.view.get()).toMatchObject({ sheetOpen: true, unlocked: false });

    rig.vault.setPassphrase('wrong passphrase');
    await rig.vault.submitUnlockAndSave();
    expect(rig.vault.state.get()).toMatchObject({
      error: MESSAGES.wrongPassphrase,
      unlocked: false,
    });
    expect(rig.pending.get()).not.toBeNull();

    rig.vault.setPassphrase(PASSPHRASE);
    await rig.vault.submitUnlockAndSave();
    expect(rig.vault.view.get()).toMatchObject({ unlocked: true, sheetOpen: false, busy: false });
    expect(rig.pending.get()).toBeNull();
    expect(rig.counts.dropped).toBe(1);
    expect(rig.toasts).toEqual(['Encrypted & moved "Stripe Live Key" to Secret Vault!']);
    expect(rig.clips.get()[0]).toMatchObject({ is_secret: true, secret_label: 'Stripe Live Key' });
  });

  test('a vault enabled on the web after a failed unlock opens without signing out', async () => {
    rig = await vaultRig(null);
    rig.pending.update(() => pendingSecret(SECRET));
    await rig.vault.savePendingSecret();
    rig.vault.setPassphrase(PASSPHRASE);
    await rig.vault.submitUnlockAndSave();
    expect(rig.vault.state.get()).toMatchObject({ error: MESSAGES.enableFirst, unlocked: false });

    await enableVault(rig.email, PASSPHRASE);
    rig.vault.setPassphrase(PASSPHRASE);
    await rig.vault.submitUnlockAndSave();
    expect(rig.vault.state.get()).toMatchObject({ error: null, unlocked: true });
    expect(rig.pending.get()).toBeNull();
  });

  test('a failed upload keeps the vault unlocked, the secret pending and the list as it was', async () => {
    rig = await vaultRig();
    rig.pending.update(() => pendingSecret(SECRET));
    await rig.vault.savePendingSecret();
    await injectFault({ method: 'POST', path: '/api/clips', status: 503, count: 1 });
    rig.vault.setPassphrase(PASSPHRASE);
    await rig.vault.submitUnlockAndSave();
    expect(rig.vault.state.get()).toMatchObject({
      error: 'Injected fault (503)',
      unlocked: true,
      saveSheetOpen: true,
    });
    expect(rig.pending.get()?.plaintext).toBe(SECRET);
    expect(rig.clips.get()).toEqual([]);
  });
});

test('signed out, every entry point asks for a sign-in and opens the settings', async () => {
  rig = await vaultRig(null);
  rig.session.update(() => null);
  rig.pending.update(() => pendingSecret(SECRET));
  const clip = { id: 'local_1', content: 'note', clip_type: 'text' } as never;
  rig.vault.openSecret(clip);
  await rig.vault.encryptClipToVault(clip);
  await rig.vault.savePendingSecret();
  expect(rig.toasts).toEqual([
    MESSAGES.signInToUnlock,
    MESSAGES.signInToEncrypt,
    MESSAGES.signInToSave,
  ]);
  expect(rig.counts.settings).toBe(3);
  expect(rig.vault.view.get()).toMatchObject({ sheetOpen: false, busy: false });
});
