// A vault wired to the real stand-in service, a fake host and a manual clock, with what it showed
// recorded; plus secrets stored on the service the way another device of the user stores them.
import {
  deriveKeyEncryptionKey,
  encryptSecret,
  importVaultKey,
  unwrapVaultKey,
  type CryptoKeyLike,
} from '@ferrowyn/analysis';
import { createEncryptedSecret, fetchVaultKeys } from '../api';
import { createClipListStore, type ClipListStore, type PendingSecret } from '../capture';
import type { Clip } from '../records';
import { createStore, type Store } from '../state';
import type { StoredSession } from '../storage';
import {
  enableVault,
  fakeHost,
  installFreshStores,
  manualTimers,
  signUp,
  uniqueEmail,
  type FakeHost,
  type ManualTimers,
} from '../test-support';
import { createVault } from './createVault';
import type { VaultArea } from './types';

export const PASSPHRASE = 'correct horse battery staple';

export interface VaultRig {
  vault: VaultArea;
  host: FakeHost;
  timers: ManualTimers;
  email: string;
  session: Store<StoredSession | null>;
  clips: ClipListStore;
  pending: Store<PendingSecret | null>;
  toasts: string[];
  // How often the vault opened the settings screen, and dropped the pending secret.
  counts: { settings: number; dropped: number };
}

// A signed-up account, its vault enabled with `passphrase` unless that is null.
export async function vaultRig(passphrase: string | null = PASSPHRASE): Promise<VaultRig> {
  installFreshStores();
  const email = uniqueEmail();
  const session = createStore<StoredSession | null>(await signUp(email));
  if (passphrase !== null) await enableVault(email, passphrase);
  const host = fakeHost();
  const timers = manualTimers();
  const clips = createClipListStore([], () => undefined);
  const pending = createStore<PendingSecret | null>(null);
  const toasts: string[] = [];
  const counts = { settings: 0, dropped: 0 };
  const vault = createVault({
    host,
    timers,
    session,
    clips,
    pendingSecret: pending,
    dropPendingSecret: () => {
      counts.dropped += 1;
      pending.update(() => null);
    },
    showToast: (text) => toasts.push(text),
    openSettings: () => (counts.settings += 1),
  });
  return { vault, host, timers, email, session, clips, pending, toasts, counts };
}

// Resolves once no vault operation runs (operations mark themselves busy before their first await).
export function idle(vault: VaultArea): Promise<void> {
  if (!vault.state.get().busy) return Promise.resolve();
  return new Promise((resolve) => {
    const stop = vault.state.subscribe((state) => {
      if (state.busy) return;
      stop();
      resolve();
    });
  });
}

// Types the passphrase and submits the reveal sheet's form.
export async function unlockReveal(vault: VaultArea, passphrase = PASSPHRASE): Promise<void> {
  vault.setPassphrase(passphrase);
  await vault.submitUnlock();
}

// The vault key as another device of the user derives it from the passphrase.
export async function vaultKeyOf(session: StoredSession, passphrase = PASSPHRASE) {
  const info = await fetchVaultKeys(session);
  if (!info?.vault_kdf_salt || !info.vault_wrapped_key) throw new Error('vault not enabled');
  const kek = await deriveKeyEncryptionKey(
    passphrase,
    info.vault_kdf_salt,
    info.vault_kdf_iterations,
  );
  return importVaultKey(await unwrapVaultKey(info.vault_wrapped_key, kek));
}

// Stores `plaintext` as a secret on the service, encrypted under `key`, and lists it.
export async function storedSecret(
  rig: VaultRig,
  plaintext: string,
  key: CryptoKeyLike,
  label = 'Deploy Key',
): Promise<Clip> {
  const session = rig.session.get()!;
  const ciphertext = await encryptSecret(plaintext, key);
  const outcome = await createEncryptedSecret(session, {
    ciphertext,
    label,
    kind: 'api_key',
    sourceDomain: 'desktop:linux',
  });
  if (!outcome.ok) throw new Error(outcome.error);
  rig.clips.apply((list) => [outcome.clip, ...list]);
  return outcome.clip;
}

export function pendingSecret(plaintext: string, label = 'Stripe Live Key'): PendingSecret {
  return { plaintext, label, kind: 'api_key', sourceDomain: 'desktop:linux' };
}
