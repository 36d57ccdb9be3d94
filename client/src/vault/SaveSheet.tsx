// The save sheet: unlocks the vault with the passphrase and saves the pending secret in one go.
import { LockKeyhole } from 'lucide-preact';
import type { PendingSecret } from '../capture';
import { PassphraseForm } from './PassphraseForm';
import { Sheet } from './Sheet';
import type { VaultArea, VaultState } from './types';

export function SaveSheet({
  vault,
  state,
  pending,
}: {
  vault: VaultArea;
  state: VaultState;
  pending: PendingSecret;
}) {
  return (
    <Sheet
      icon={<LockKeyhole size={18} />}
      title={`Encrypt & Save ${pending.label}`}
      subtitle="Encrypted client-side with AES-256-GCM before syncing to Secret Vault"
      onClose={vault.closeSave}
    >
      <PassphraseForm
        passphrase={state.passphrase}
        busy={state.busy}
        error={state.error}
        submitLabel="Unlock & Save to Secret Vault"
        busyLabel="Encrypting Locally..."
        onInput={vault.setPassphrase}
        onSubmit={() => void vault.submitUnlockAndSave()}
      />
    </Sheet>
  );
}
