// The vault's two timers on a manual clock: the 15-minute auto-lock and the 30-second clipboard
// clear after copying a revealed secret.
import { afterEach, describe, expect, test } from 'vitest';
import { textFingerprint } from '../host';
import { AUTO_LOCK_MS, MESSAGES } from './rules';
import {
  idle,
  storedSecret,
  unlockReveal,
  vaultKeyOf,
  vaultRig,
  type VaultRig,
} from './vault.fixture';

const SECRET = 'ghp_R2d2C3poBb8y1Wan9Kenobi0Jabba7Solo44';
const MINUTE = 60_000;

let rig: VaultRig | null = null;
afterEach(() => {
  rig?.vault.dispose();
  rig = null;
});

// An unlocked vault with the reveal sheet open on a revealed secret.
async function revealed() {
  rig = await vaultRig();
  const secret = await storedSecret(rig, SECRET, await vaultKeyOf(rig.session.get()!));
  rig.vault.openSecret(secret);
  await unlockReveal(rig.vault);
  expect(rig.vault.state.get().revealed).toBe(SECRET);
  return { rig, secret };
}

describe('auto-lock', () => {
  test('locks silently 15 minutes after the unlock; the open sheet falls back to its form', async () => {
    const { rig, secret } = await revealed();
    rig.vault.toggleShown();
    await rig.timers.advance(AUTO_LOCK_MS - 1);
    expect(rig.vault.view.get().unlocked).toBe(true);
    await rig.timers.advance(1);
    expect(rig.vault.state.get()).toMatchObject({
      unlocked: false,
      revealed: null,
      shown: false,
      openSecret: secret,
    });
    expect(rig.vault.view.get().sheetOpen).toBe(true);
    expect(rig.toasts).not.toContain(MESSAGES.locked);
  });

  test('a decryption with the held key restarts it; showing and copying do not', async () => {
    const { rig, secret } = await revealed();
    await rig.timers.advance(10 * MINUTE);
    rig.vault.closeReveal({ backdrop: true });
    rig.vault.openSecret(secret);
    await idle(rig.vault);
    rig.vault.toggleShown();
    await rig.vault.copyRevealedSecret();
    await rig.timers.advance(15 * MINUTE - 1);
    expect(rig.vault.view.get().unlocked).toBe(true);
    await rig.timers.advance(1);
    expect(rig.vault.view.get().unlocked).toBe(false);
  });

  test('locking by hand says so and cancels the timer', async () => {
    const { rig } = await revealed();
    rig.vault.lockVault({ silent: false });
    expect(rig.toasts).toContain(MESSAGES.locked);
    expect(rig.vault.state.get()).toMatchObject({ unlocked: false, revealed: null });
    expect(rig.timers.pending).toBe(0);
  });
});

describe('copying a revealed secret', () => {
  test('writes it concealed and counts down; a second copy restarts at 30', async () => {
    const { rig } = await revealed();
    await rig.vault.copyRevealedSecret();
    expect(rig.host.clipboardText).toBe(SECRET);
    expect(rig.host.clipboardConcealed).toBe(true);
    expect(rig.toasts).toContain(MESSAGES.copied);
    expect(rig.vault.view.get().countdown).toBe(30);

    await rig.timers.advance(10_000);
    expect(rig.vault.view.get().countdown).toBe(20);
    await rig.vault.copyRevealedSecret();
    expect(rig.vault.view.get().countdown).toBe(30);
    await rig.timers.advance(29_000);
    expect(rig.vault.view.get().countdown).toBe(1);
    expect(rig.host.clipboardText).toBe(SECRET);

    await rig.timers.advance(1_000);
    await rig.host.idle();
    expect(rig.vault.view.get().countdown).toBeNull();
    expect(rig.host.clipboardText).toBe('');
    expect(rig.host.calls.at(-1)).toEqual({
      command: 'write_clipboard_text',
      args: ['', { expectedFingerprint: await textFingerprint(SECRET) }],
    });
  });

  test('the clear spares a newer copy, and goes on after the sheet closes and the vault locks', async () => {
    const { rig } = await revealed();
    await rig.vault.copyRevealedSecret();
    rig.vault.closeReveal({ backdrop: false });
    rig.vault.lockVault({ silent: true });
    rig.host.clipboardText = 'a newer copy of the user';
    await rig.timers.advance(30_000);
    await rig.host.idle();
    expect(rig.vault.view.get().countdown).toBeNull();
    expect(rig.host.commandNames().filter((name) => name === 'write_clipboard_text')).toHaveLength(
      2,
    );
    expect(rig.host.clipboardText).toBe('a newer copy of the user');
  });

  test('a failed write says so and starts no countdown', async () => {
    const { rig } = await revealed();
    rig.host.failures.set('write_clipboard_text', 'Failed to copy text: no owner');
    await rig.vault.copyRevealedSecret();
    expect(rig.toasts).toContain(MESSAGES.copyFailed);
    expect(rig.vault.view.get().countdown).toBeNull();
  });
});
