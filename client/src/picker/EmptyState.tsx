// What the list area shows when no clip passes the filters.
import { Lock, Terminal } from 'lucide-preact';

export interface EmptyStateProps {
  onVaultTab: boolean;
  hasQuery: boolean;
  signedIn: boolean;
  openSettings(): void;
}

export function emptyTitle({
  onVaultTab,
  hasQuery,
}: Pick<EmptyStateProps, 'onVaultTab' | 'hasQuery'>) {
  if (hasQuery) return 'No matching clips';
  return onVaultTab
    ? 'No items in your Secret Vault yet'
    : 'Copy anything from Terminal or any app';
}

function emptyText({ onVaultTab, signedIn }: Pick<EmptyStateProps, 'onVaultTab' | 'signedIn'>) {
  if (onVaultTab) {
    return 'Store passwords, API keys, JWTs, and .env secrets encrypted locally from the Web Dashboard.';
  }
  return signedIn
    ? 'Every text snippet, command, UI snip, or screenshot syncs live with your Browser Extension & Web Dashboard.'
    : 'Local capture is active right now. Open Settings to sign in and sync across Chrome, Firefox, and Web.';
}

export function EmptyState(props: EmptyStateProps) {
  return (
    <div class="empty-state">
      <div class="fw-empty-icon">
        {props.onVaultTab ? <Lock size={22} /> : <Terminal size={22} />}
      </div>
      <div class="fw-empty-title">{emptyTitle(props)}</div>
      <p class="fw-empty-text">{emptyText(props)}</p>
      {!props.signedIn && (
        <button type="button" class="fw-bar-btn fw-empty-signin" onClick={props.openSettings}>
          Sign In to Sync Cloud
        </button>
      )}
    </div>
  );
}
