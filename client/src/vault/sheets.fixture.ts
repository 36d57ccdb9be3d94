// Test page entry: the vault's sheets over a stand-in vault area whose state the test driver sets
// and whose operations it records.
import { h, render } from 'preact';
import type { PendingSecret } from '../capture';
import { createStore, patch } from '../state';
import { initialVaultState } from './createVault';
import type { VaultArea, VaultState } from './types';
import { VaultSheets } from './VaultSheets';

declare global {
  var fwSheets: {
    set(fields: Partial<VaultState>): void;
    setPending(pending: PendingSecret | null): void;
    calls: unknown[][];
  };
}

const state = createStore(initialVaultState());
const pending = createStore<PendingSecret | null>(null);
const calls: unknown[][] = [];
const recorded =
  (name: string, change?: (...args: never[]) => Partial<VaultState>) =>
  (...args: never[]) => {
    calls.push([name, ...args]);
    if (change) patch(state, change(...args));
    return Promise.resolve();
  };

const vault: VaultArea = {
  view: createStore({ unlocked: false, busy: false, countdown: null, sheetOpen: false }),
  state,
  pendingSecret: pending,
  openSecret: recorded('openSecret'),
  encryptClipToVault: recorded('encryptClipToVault'),
  savePendingSecret: recorded('savePendingSecret'),
  lockVault: recorded('lockVault'),
  forgetKeyInfo: recorded('forgetKeyInfo'),
  setPassphrase: recorded('setPassphrase', (passphrase: string) => ({ passphrase })),
  submitUnlock: recorded('submitUnlock'),
  submitUnlockAndSave: recorded('submitUnlockAndSave'),
  copyRevealedSecret: recorded('copyRevealedSecret'),
  toggleShown: recorded('toggleShown', () => ({ shown: !state.get().shown })),
  closeReveal: recorded('closeReveal', () => ({ openSecret: null, revealed: null })),
  closeSave: recorded('closeSave', () => ({ saveSheetOpen: false })),
  dispose: () => undefined,
};

globalThis.fwSheets = {
  set: (fields) => patch(state, fields),
  setPending: (next) => pending.update(() => next),
  calls,
};
render(h(VaultSheets, { vault }), document.getElementById('root')!);
