// Moving clips into the vault against the real stand-in service: what reaches the service (read
// from its own SQLite file), what the list shows, and how failures read.
import { afterEach, describe, expect, test } from 'vitest';
import { syncClips } from '../api';
import type { Clip } from '../records';
import { clearFaults, injectFault, requestCount, serviceSql } from '../test-support';
import { clip } from '../test-support/clips';
import { MESSAGES } from './rules';
import { pendingSecret, PASSPHRASE, vaultRig, type VaultRig } from './vault.fixture';

const PLAINTEXT = 'DATABASE_PASSWORD=hunter2-but-much-longer-9f8e7d';

let rig: VaultRig | null = null;
afterEach(async () => {
  rig?.vault.dispose();
  rig = null;
  await clearFaults();
});

let locals = 0;

// A local code clip holding the plaintext, the way capture leaves one while signed out.
function localClip(fields: Partial<Clip> = {}): Clip {
  locals += 1;
  return clip(`local_${locals}`, { content: PLAINTEXT, clip_type: 'code', ...fields });
}

async function unlockedRig(): Promise<VaultRig> {
  const unlocked = await vaultRig();
  unlocked.pending.update(() => pendingSecret('sk_live_' + 'x1'.repeat(16)));
  await unlocked.vault.savePendingSecret();
  unlocked.vault.setPassphrase(PASSPHRASE);
  await unlocked.vault.submitUnlockAndSave();
  expect(unlocked.vault.view.get().unlocked).toBe(true);
  unlocked.clips.apply(() => []);
  unlocked.toasts.length = 0;
  return unlocked;
}

async function serviceRows(email: string) {
  return serviceSql(
    `SELECT clips.id, content, is_secret, secret_label FROM clips JOIN users ON users.id = user_id
     WHERE users.email = '${email}'`,
  );
}

describe('with the vault unlocked', () => {
  test('a local clip becomes a new secret and is never uploaded in clear', async () => {
    rig = await unlockedRig();
    const clip = localClip();
    rig.clips.apply((list) => [localClip({ id: 'local_other', content: 'other' }), clip, ...list]);
    await rig.vault.encryptClipToVault(clip);

    const [top, ...rest] = rig.clips.get();
    expect(top).toMatchObject({ is_secret: true, secret_label: '.env Secret' });
    expect(rest.map((other) => other.id)).toEqual(['local_other']);
    const rows = await serviceRows(rig.email);
    expect(rows.map((row) => String(row.content).startsWith('enc:v2:'))).toEqual([true, true]);
    expect(JSON.stringify(rows)).not.toContain('hunter2');
    expect(rig.toasts).toEqual(['Encrypted & moved ".env Secret" to Secret Vault!']);
  });

  test('a clip already on the service is encrypted in place and its answer goes on top', async () => {
    rig = await unlockedRig();
    const uploaded = await syncClips(rig.session.get()!, [
      {
        content: 'https://internal.example/reset?token=abc',
        content_hash: 'b'.repeat(64),
        source_domain: null,
        copied_at: '2026-01-15T12:00:00.000Z',
        clip_type: 'link',
        metadata: null,
        collection_id: null,
        tags: ['desktop'],
      },
    ]);
    if (!uploaded.ok) throw new Error(uploaded.error);
    const [clip] = uploaded.clips as [Clip];
    rig.clips.apply(() => [localClip({ id: 'local_first' }), clip]);
    await rig.vault.encryptClipToVault(clip);

    expect(rig.clips.get().map((shown) => shown.id)).toEqual([clip.id, 'local_first']);
    expect(rig.clips.get()[0]).toMatchObject({
      is_secret: true,
      secret_label: 'Link to internal.example',
    });
    const [row] = (await serviceRows(rig.email)).filter((candidate) => candidate.id === clip.id);
    expect(String(row?.content)).toMatch(/^enc:v2:[0-9a-f]{24}:[0-9a-f]+$/);
  });

  test('a failed save is a toast and changes nothing', async () => {
    rig = await unlockedRig();
    const clip = localClip();
    rig.clips.apply(() => [clip]);
    await injectFault({ method: 'POST', path: '/api/clips', status: 500, count: 1 });
    await rig.vault.encryptClipToVault(clip);
    expect(rig.toasts).toEqual(['Injected fault (500)']);
    expect(rig.clips.get()).toEqual([clip]);
    expect(rig.vault.view.get()).toMatchObject({ unlocked: true, busy: false });
  });
});

describe('with the vault locked', () => {
  test('the clip becomes the pending secret and the save sheet asks for the passphrase', async () => {
    rig = await vaultRig();
    const clip = localClip({ clip_type: 'text', source_domain: null, content: 'a private note' });
    rig.clips.apply(() => [clip]);
    await rig.vault.encryptClipToVault(clip);
    expect(rig.pending.get()).toEqual({
      plaintext: 'a private note',
      label: 'a private note',
      kind: 'note',
      sourceDomain: null,
      existingClipId: clip.id,
    });
    expect(rig.vault.view.get().sheetOpen).toBe(true);

    rig.vault.setPassphrase(PASSPHRASE);
    await rig.vault.submitUnlockAndSave();
    expect(rig.clips.get()).toHaveLength(1);
    expect(rig.clips.get()[0]).toMatchObject({ is_secret: true, secret_label: 'a private note' });
    expect(rig.vault.view.get().sheetOpen).toBe(false);
  });

  test('capture dropping the pending secret closes the save sheet', async () => {
    rig = await vaultRig();
    rig.pending.update(() => pendingSecret('xoxb-1234567890-abcdefghij'));
    await rig.vault.savePendingSecret();
    expect(rig.vault.view.get().sheetOpen).toBe(true);
    rig.pending.update(() => null);
    expect(rig.vault.view.get().sheetOpen).toBe(false);
    expect(rig.vault.state.get().saveSheetOpen).toBe(false);
  });

  test('images, components and secrets are not moved', async () => {
    rig = await vaultRig();
    for (const clip_type of ['image', 'component']) {
      await rig.vault.encryptClipToVault(localClip({ clip_type }));
    }
    await rig.vault.encryptClipToVault(localClip({ is_secret: true }));
    expect(rig.pending.get()).toBeNull();
    expect(rig.vault.view.get().sheetOpen).toBe(false);
  });
});

async function saveThroughSheet(vault: VaultRig, plaintext: string): Promise<void> {
  vault.pending.update(() => pendingSecret(plaintext));
  await vault.vault.savePendingSecret();
  vault.vault.setPassphrase(PASSPHRASE);
  await vault.vault.submitUnlockAndSave();
}

describe('sign-out', () => {
  test('forgets the key information: the next unlock fetches it again', async () => {
    rig = await vaultRig();
    const fetches = () => requestCount('/api/vault/keys');
    const before = await fetches();
    await saveThroughSheet(rig, 'sk_live_' + 'z3'.repeat(16));
    const afterFirst = await fetches();
    expect(afterFirst).toBeGreaterThan(before);

    rig.vault.lockVault({ silent: true });
    await saveThroughSheet(rig, 'sk_live_' + 'z4'.repeat(16));
    expect(await fetches()).toBe(afterFirst);

    rig.vault.lockVault({ silent: true });
    rig.vault.forgetKeyInfo();
    await saveThroughSheet(rig, 'sk_live_' + 'z5'.repeat(16));
    expect(await fetches()).toBeGreaterThan(afterFirst);
    expect(rig.toasts).not.toContain(MESSAGES.locked);
  });

  test('during an unlock, the unlock neither holds its key nor saves', async () => {
    rig = await vaultRig();
    rig.pending.update(() => pendingSecret('sk_live_' + 'w6'.repeat(16)));
    await rig.vault.savePendingSecret();
    rig.vault.setPassphrase(PASSPHRASE);
    const unlocking = rig.vault.submitUnlockAndSave();
    rig.vault.lockVault({ silent: true });
    rig.vault.forgetKeyInfo();
    await unlocking;
    expect(rig.vault.view.get()).toMatchObject({ unlocked: false, busy: false });
    expect(rig.clips.get()).toEqual([]);
    expect(rig.pending.get()).not.toBeNull();
  });
});
