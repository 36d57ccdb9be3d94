// The outcomes of the web service operations.
import type { Clip } from '../records';
import type { StoredSession } from '../storage';

export type AuthOutcome = { session: StoredSession } | { message: string } | { error: string };

// `expired` is true only when the service refused the refresh token or there was none.
export interface RefreshOutcome {
  session: StoredSession | null;
  expired: boolean;
}

// `status` is 0 when no answer arrived.
export type SyncOutcome =
  { ok: true; clips: Clip[] } | { ok: false; status: number; error: string };

export type CiphertextOutcome =
  { ok: true; ciphertext: string; secret_label: string | null } | { ok: false; error: string };

export type SecretSaveOutcome = { ok: true; clip: Clip } | { ok: false; error: string };

export interface RealtimeConfig {
  url: string;
  anonKey: string;
}
