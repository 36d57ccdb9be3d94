// The reveal sheet: the passphrase form while locked, then the secret behind a mask, with
// Reveal/Hide and the copy that clears the clipboard after 30 s. Only the shown secret is
// selectable text.
import { Copy, Eye, EyeOff, LockKeyhole, ShieldCheck } from 'lucide-preact';
import type { Clip } from '../records';
import { PassphraseForm } from './PassphraseForm';
import { revealMask } from './rules';
import { Sheet } from './Sheet';
import type { VaultArea, VaultState } from './types';

export function RevealSheet({
  vault,
  state,
  secret,
}: {
  vault: VaultArea;
  state: VaultState;
  secret: Clip;
}) {
  const { revealed, shown } = state;
  return (
    <Sheet
      icon={revealed === null ? <LockKeyhole size={18} /> : <ShieldCheck size={18} />}
      title={secret.secret_label || 'Encrypted Secret'}
      subtitle={secret.source_domain || 'Zero-Knowledge Secret Vault (AES-256-GCM)'}
      onClose={vault.closeReveal}
    >
      {revealed === null ? (
        <PassphraseForm
          intro="Enter your Master Vault Passphrase to unwrap your 256-bit Vault Key locally in memory."
          passphrase={state.passphrase}
          busy={state.busy}
          error={state.error}
          submitLabel="Unlock & Decrypt"
          busyLabel="Decrypting Locally..."
          onInput={vault.setPassphrase}
          onSubmit={() => void vault.submitUnlock()}
        />
      ) : (
        <div class="fw-sheet-form">
          <div class={shown ? 'fw-secret-box shown' : 'fw-secret-box'} aria-live="polite">
            {shown ? revealed : revealMask(revealed)}
          </div>
          <div class="fw-sheet-actions">
            <button type="button" class="fw-sheet-btn" onClick={vault.toggleShown}>
              {shown ? <EyeOff size={15} /> : <Eye size={15} />}
              {shown ? 'Hide' : 'Reveal'}
            </button>
            <button
              type="button"
              class="fw-sheet-btn primary"
              onClick={() => void vault.copyRevealedSecret()}
            >
              <Copy size={15} />
              Copy Secret (30s auto-clear)
            </button>
          </div>
        </div>
      )}
    </Sheet>
  );
}
