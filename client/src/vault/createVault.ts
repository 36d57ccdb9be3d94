// The vault area: its state in memory, the vault key in this closure only, and every operation of
// the unlock, reveal, copy, save and lock workflow.
import { decryptSecret, type CryptoKeyLike } from '@ferrowyn/analysis';
import { fetchClipCiphertext, fetchVaultKeys } from '../api';
import type { ClipListStore, PendingSecret } from '../capture';
import type { HostPort } from '../host';
import type { Clip } from '../records';
import { createStore, failureMessage, patch, timerSlot, type Store, type Timers } from '../state';
import type { StoredSession } from '../storage';
import { unlockVaultKey } from './keyChain';
import {
  AUTO_LOCK_MS,
  isUsableKeyInfo,
  MESSAGES,
  savedMessage,
  secretForClip,
  unlockFailureText,
  type UsableKeyInfo,
} from './rules';
import { saveSecretToVault } from './saving';
import { createSecretClipboard } from './secretClipboard';
import type { VaultView } from '../contracts';
import type { VaultArea, VaultState } from './types';
import { deriveView } from './view';

export interface VaultDeps {
  host: Pick<HostPort, 'writeClipboardText'>;
  timers: Timers;
  // The signed-in session, or null; a refreshed session is written back to it.
  session: Store<StoredSession | null>;
  clips: ClipListStore;
  pendingSecret: Store<PendingSecret | null>;
  // Drops the pending secret and cancels its 180-second timer.
  dropPendingSecret(): void;
  showToast(text: string): void;
  openSettings(): void;
}

export function initialVaultState(): VaultState {
  return {
    unlocked: false,
    busy: false,
    countdown: null,
    openSecret: null,
    revealed: null,
    shown: false,
    passphrase: '',
    error: null,
    saveSheetOpen: false,
  };
}

// Settled results read in a fixed order, so that the first failure in that order is the one shown.
function valueOf<T>(result: PromiseSettledResult<T>): T {
  if (result.status === 'rejected') throw result.reason;
  return result.value;
}

export function createVault(deps: VaultDeps): VaultArea {
  const state = createStore(initialVaultState());
  const view: Store<VaultView> = deriveView(state, deps.pendingSecret);
  const autoLock = timerSlot(deps.timers);
  const onSessionChanged = (session: StoredSession) => deps.session.update(() => session);
  const clipboard = createSecretClipboard({
    host: deps.host,
    timers: deps.timers,
    showToast: deps.showToast,
    setCountdown: (countdown) => patch(state, { countdown }),
  });
  const saveDeps = { clips: deps.clips, onSessionChanged };

  let vaultKey: CryptoKeyLike | null = null;
  let keyInfo: UsableKeyInfo | null = null;
  // Changes when the key information is forgotten (sign-out): work begun before that must not
  // hold a key or store key information afterwards.
  let generation = 0;
  let running = 0;

  async function whileBusy(work: () => Promise<void>): Promise<void> {
    running += 1;
    patch(state, { busy: true });
    try {
      await work();
    } finally {
      running -= 1;
      patch(state, { busy: running > 0 });
    }
  }

  function lockVault({ silent }: { silent: boolean }): void {
    vaultKey = null;
    autoLock.cancel();
    patch(state, { unlocked: false, revealed: null, shown: false });
    if (!silent) deps.showToast(MESSAGES.locked);
  }

  function restartAutoLock(): void {
    if (vaultKey) autoLock.start(AUTO_LOCK_MS, () => lockVault({ silent: true }));
  }

  function holdKey(key: CryptoKeyLike): void {
    vaultKey = key;
    patch(state, { unlocked: true, passphrase: '' });
    restartAutoLock();
  }

  const isOpen = (clip: Clip) => state.get().openSecret?.id === clip.id;

  // Only key information that can unlock is kept, so enabling the vault on the web takes effect
  // at the next unlock without signing out.
  async function obtainKeyInfo(session: StoredSession): Promise<UsableKeyInfo> {
    if (keyInfo) return keyInfo;
    const started = generation;
    const fetched = await fetchVaultKeys(session, onSessionChanged);
    if (!isUsableKeyInfo(fetched)) throw new Error(MESSAGES.enableFirst);
    if (started === generation) keyInfo = fetched;
    return fetched;
  }

  function fetchKeyInfoInBackground(session: StoredSession): void {
    if (!keyInfo) obtainKeyInfo(session).catch(() => undefined);
  }

  async function revealWithHeldKey(session: StoredSession, clip: Clip, key: CryptoKeyLike) {
    const fail = (text: string) => {
      if (isOpen(clip)) patch(state, { error: text });
    };
    let outcome;
    try {
      outcome = await fetchClipCiphertext(session, clip.id, onSessionChanged);
    } catch {
      return fail(MESSAGES.heldKeyFailed);
    }
    if (!outcome.ok) return fail(outcome.error);
    let text: string;
    try {
      text = await decryptSecret(outcome.ciphertext, key);
    } catch {
      return fail(MESSAGES.heldKeyFailed);
    }
    // A lock while this ran wins: the sheet stays on its passphrase form.
    if (vaultKey !== key) return;
    if (isOpen(clip)) patch(state, { revealed: text });
    restartAutoLock();
  }

  function openSecret(clip: Clip): void {
    const session = deps.session.get();
    if (!session) {
      deps.showToast(MESSAGES.signInToUnlock);
      deps.openSettings();
      return;
    }
    patch(state, { openSecret: clip, revealed: null, shown: false, error: null, passphrase: '' });
    fetchKeyInfoInBackground(session);
    const key = vaultKey;
    if (key) void whileBusy(() => revealWithHeldKey(session, clip, key));
  }

  async function submitUnlock(): Promise<void> {
    const session = deps.session.get();
    const { openSecret: clip, passphrase, busy } = state.get();
    if (!session || !clip || passphrase.trim() === '' || busy) return;
    await whileBusy(async () => {
      patch(state, { error: null });
      const started = generation;
      try {
        const [info, answer] = await Promise.allSettled([
          obtainKeyInfo(session),
          fetchClipCiphertext(session, clip.id, onSessionChanged),
        ]);
        const usable = valueOf(info);
        const outcome = valueOf(answer);
        if (!outcome.ok) throw new Error(outcome.error);
        const key = await unlockVaultKey(passphrase, usable);
        // A key that unwraps but cannot open this secret does not unlock the vault.
        const text = await decryptSecret(outcome.ciphertext, key);
        if (started !== generation) return;
        holdKey(key);
        if (isOpen(clip)) patch(state, { revealed: text });
      } catch (failure: unknown) {
        if (started === generation && isOpen(clip)) {
          patch(state, { error: unlockFailureText(failure) });
        }
      }
    });
  }

  async function save(
    session: StoredSession,
    key: CryptoKeyLike,
    pending: PendingSecret,
  ): Promise<void> {
    await saveSecretToVault(saveDeps, session, key, pending);
    deps.dropPendingSecret();
    patch(state, { saveSheetOpen: false });
    deps.showToast(savedMessage(pending.label));
  }

  async function submitUnlockAndSave(): Promise<void> {
    const session = deps.session.get();
    const pending = deps.pendingSecret.get();
    const { passphrase, busy } = state.get();
    if (!session || !pending || passphrase.trim() === '' || busy) return;
    await whileBusy(async () => {
      patch(state, { error: null });
      const started = generation;
      try {
        const key = await unlockVaultKey(passphrase, await obtainKeyInfo(session));
        if (started !== generation) return;
        // Unlocked from here on, even if the upload below fails.
        holdKey(key);
        await save(session, key, pending);
      } catch (failure: unknown) {
        if (started === generation) patch(state, { error: unlockFailureText(failure) });
      }
    });
  }

  // With the key held the save happens at once and failures are toasts; otherwise the save
  // sheet asks for the passphrase.
  async function saveOrAsk(session: StoredSession, pending: PendingSecret, fallback: string) {
    const key = vaultKey;
    if (!key) {
      fetchKeyInfoInBackground(session);
      patch(state, { passphrase: '', error: null, saveSheetOpen: true });
      return;
    }
    await whileBusy(async () => {
      try {
        await save(session, key, pending);
        restartAutoLock();
      } catch (failure: unknown) {
        deps.showToast(failureMessage(failure) || fallback);
      }
    });
  }

  async function encryptClipToVault(clip: Clip): Promise<void> {
    const session = deps.session.get();
    if (!session) {
      deps.showToast(MESSAGES.signInToEncrypt);
      deps.openSettings();
      return;
    }
    const pending = secretForClip(clip);
    if (!pending) return;
    // Locked: it becomes the pending secret (without capture's timer) and waits for the sheet.
    if (!vaultKey) deps.pendingSecret.update(() => pending);
    await saveOrAsk(session, pending, MESSAGES.encryptFailed);
  }

  async function savePendingSecret(): Promise<void> {
    const session = deps.session.get();
    if (!session) {
      deps.showToast(MESSAGES.signInToSave);
      deps.openSettings();
      return;
    }
    const pending = deps.pendingSecret.get();
    if (!pending || (vaultKey && state.get().busy)) return;
    await saveOrAsk(session, pending, MESSAGES.saveFailed);
  }

  // The capture timer that drops the pending secret also closes its sheet.
  const stopWatchingPending = deps.pendingSecret.subscribe((pending) => {
    if (!pending) patch(state, { saveSheetOpen: false });
  });

  return {
    view,
    state,
    pendingSecret: deps.pendingSecret,
    openSecret,
    encryptClipToVault,
    savePendingSecret,
    lockVault,
    forgetKeyInfo() {
      keyInfo = null;
      generation += 1;
    },
    setPassphrase: (passphrase) => patch(state, { passphrase }),
    submitUnlock,
    submitUnlockAndSave,
    async copyRevealedSecret() {
      const text = state.get().revealed;
      if (text) await clipboard.copy(text);
    },
    toggleShown() {
      if (state.get().revealed !== null) patch(state, { shown: !state.get().shown });
    },
    // A closed sheet keeps no typed passphrase in memory.
    closeReveal({ backdrop }) {
      patch(state, {
        openSecret: null,
        revealed: null,
        shown: false,
        passphrase: '',
        ...(backdrop ? { error: null } : {}),
      });
    },
    closeSave({ backdrop }) {
      patch(state, { saveSheetOpen: false, passphrase: '', ...(backdrop ? { error: null } : {}) });
    },
    dispose() {
      autoLock.cancel();
      clipboard.dispose();
      stopWatchingPending();
    },
  };
}
