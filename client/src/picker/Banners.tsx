// The bars above the list: a held-back credential (or one that expired unsaved), a missing or
// expired sign-in, the vault's state.
import { Lock, Shield, ShieldAlert, ShieldCheck, X } from 'lucide-preact';
import type { PendingSecret } from '../capture';
import type { VaultActions } from '../contracts';

export interface BannersProps {
  pendingSecret: PendingSecret | null;
  // The label of a held-back credential dropped unsaved after its time, until dismissed.
  expiredSecret: string | null;
  dismissExpiredSecret(): void;
  signedIn: boolean;
  sessionExpired: boolean;
  onVaultTab: boolean;
  vaultUnlocked: boolean;
  vaultBusy: boolean;
  vault?: Pick<VaultActions, 'savePendingSecret' | 'lockVault'>;
  dismissPendingSecret?: () => void;
  openSettings(): void;
}

export function Banners(props: BannersProps) {
  const { pendingSecret, vault, dismissPendingSecret } = props;
  return (
    <>
      {pendingSecret && (
        <div class="vault-bar fw-bar-pending" role="status">
          <Shield size={15} aria-hidden="true" />
          <span class="fw-bar-text">
            Detected <b>{pendingSecret.label}</b> (blocked from plaintext)
          </span>
          {vault && (
            <button
              type="button"
              class="fw-bar-btn"
              disabled={props.vaultBusy}
              onClick={() => void vault.savePendingSecret()}
            >
              <Lock size={13} aria-hidden="true" />
              Save to Secret Vault
            </button>
          )}
          {dismissPendingSecret && (
            <button
              type="button"
              class="fw-bar-close"
              aria-label="Dismiss detected secret"
              onClick={dismissPendingSecret}
            >
              <X size={14} />
            </button>
          )}
        </div>
      )}
      {!pendingSecret && props.expiredSecret !== null && (
        <div class="vault-bar fw-bar-expired" role="status">
          <ShieldAlert size={15} aria-hidden="true" />
          <span
            class="fw-bar-text"
            title={`${props.expiredSecret} expired unsaved after 3 minutes — copy it again`}
          >
            <b>{props.expiredSecret}</b> expired unsaved after 3 minutes — copy it again
          </span>
          <button
            type="button"
            class="fw-bar-close"
            aria-label="Dismiss expired secret"
            onClick={props.dismissExpiredSecret}
          >
            <X size={14} />
          </button>
        </div>
      )}
      {(!props.signedIn || props.sessionExpired) && (
        <div class="vault-bar fw-bar-session">
          <Lock size={15} aria-hidden="true" />
          <span class="fw-bar-text">
            {props.sessionExpired
              ? 'Cloud session expired — sign in to push Desktop clips to Dashboard'
              : 'Not signed in — clips are saved locally only'}
          </span>
          <button type="button" class="fw-bar-btn" onClick={props.openSettings}>
            Sign In
          </button>
        </div>
      )}
      {props.onVaultTab &&
        (props.vaultUnlocked ? (
          <div class="vault-bar unlocked">
            <ShieldCheck size={15} aria-hidden="true" />
            <span class="fw-bar-text">Zero-Knowledge Secret Vault Unlocked (15m auto-lock)</span>
            {vault && (
              <button
                type="button"
                class="fw-bar-btn"
                onClick={() => vault.lockVault({ silent: false })}
              >
                Lock
              </button>
            )}
          </div>
        ) : (
          <div class="vault-bar">
            <Lock size={15} aria-hidden="true" />
            <span class="fw-bar-text">
              Zero-Knowledge Secret Vault · Click any secret to unlock locally
            </span>
          </div>
        ))}
    </>
  );
}
