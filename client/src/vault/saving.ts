// Saving a secret: encrypted here, then only the ciphertext, label, kind and source leave the
// device; the saved clip replaces the one it came from at the top of the list.
import { encryptSecret, type CryptoKeyLike } from '@ferrowyn/analysis';
import { createEncryptedSecret, encryptExistingClip, type SessionChanged } from '../api';
import { isLocalClip, type ClipListStore, type PendingSecret } from '../capture';
import type { Clip } from '../records';
import type { StoredSession } from '../storage';

export interface SaveDeps {
  clips: ClipListStore;
  onSessionChanged: SessionChanged;
}

// Answers the stored clip. Rejects with the service's error text (or the fixed one for its
// status), or with the network's error when no answer came; the list is then unchanged.
export async function saveSecretToVault(
  deps: SaveDeps,
  session: StoredSession,
  vaultKey: CryptoKeyLike,
  pending: PendingSecret,
): Promise<Clip> {
  const ciphertext = await encryptSecret(pending.plaintext, vaultKey);
  const existing = pending.existingClipId;
  const outcome =
    existing !== undefined && !isLocalClip({ id: existing })
      ? await encryptExistingClip(
          session,
          existing,
          { ciphertext, label: pending.label, kind: pending.kind },
          deps.onSessionChanged,
        )
      : await createEncryptedSecret(
          session,
          {
            ciphertext,
            label: pending.label,
            kind: pending.kind,
            sourceDomain: pending.sourceDomain,
          },
          deps.onSessionChanged,
        );
  if (!outcome.ok) throw new Error(outcome.error);
  const saved = outcome.clip;
  // A local clip moved here is replaced by the secret, so it is never uploaded in clear.
  deps.clips.apply((list) => [
    saved,
    ...list.filter((clip) => clip.id !== saved.id && clip.id !== existing),
  ]);
  return saved;
}
