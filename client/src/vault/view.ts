// The part of the vault's state other areas read, as its own store that changes only when one of
// its fields does (typing a passphrase does not re-render the picker).
import type { PendingSecret } from '../capture';
import { createStore, type Store } from '../state';
import type { VaultView } from '../contracts';
import type { VaultState } from './types';

function viewOf(state: VaultState, pending: PendingSecret | null): VaultView {
  return {
    unlocked: state.unlocked,
    busy: state.busy,
    countdown: state.countdown,
    sheetOpen: state.openSecret !== null || (state.saveSheetOpen && pending !== null),
  };
}

const sameView = (a: VaultView, b: VaultView) =>
  a.unlocked === b.unlocked &&
  a.busy === b.busy &&
  a.countdown === b.countdown &&
  a.sheetOpen === b.sheetOpen;

// Follows both stores for the life of the page.
export function deriveView(
  state: Store<VaultState>,
  pending: Store<PendingSecret | null>,
): Store<VaultView> {
  const view = createStore(viewOf(state.get(), pending.get()));
  const refresh = () => {
    const next = viewOf(state.get(), pending.get());
    view.update((current) => (sameView(current, next) ? current : next));
  };
  state.subscribe(refresh);
  pending.subscribe(refresh);
  return view;
}
