// The vault's sheets as the frame places them over the screens: whichever is open, or nothing.
import { useStore } from '../state';
import { RevealSheet } from './RevealSheet';
import { SaveSheet } from './SaveSheet';
import type { VaultArea } from './types';
import './sheets.css';

export function VaultSheets({ vault }: { vault: VaultArea }) {
  const state = useStore(vault.state);
  const pending = useStore(vault.pendingSecret);
  return (
    <>
      {state.saveSheetOpen && pending && (
        <SaveSheet vault={vault} state={state} pending={pending} />
      )}
      {state.openSecret && <RevealSheet vault={vault} state={state} secret={state.openSecret} />}
    </>
  );
}
