// Reading the session the browser sign-in page posted back through the host's listener.
import type { OAuthCallbackPayload } from '../host';
import { isRecord, normalizeServerUrl, type SessionUser, type StoredSession } from '../storage';

const DEFAULT_HISTORY_ITEMS = 200;

export function nonEmptyText(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

// A number, or numeric text; missing, not a number or 0 gives the default.
function historyItems(value: unknown): number {
  const items = typeof value === 'number' || typeof value === 'string' ? Number(value) : Number.NaN;
  return Number.isFinite(items) && items !== 0 ? items : DEFAULT_HISTORY_ITEMS;
}

// How a payload may be taken, if at all: "code" for the one-time code of the waiting sign-in,
// redeemed with its verifier; "session" for the tokens and email an older sign-in page posts.
// While a sign-in waits, only a payload with its nonce counts; without one, a code has no
// verifier to redeem it, and the host's own check of the state stands alone for a session.
export function callbackKind(
  payload: OAuthCallbackPayload,
  pendingNonce: string | null,
): 'code' | 'session' | null {
  if (pendingNonce !== null && payload.state !== pendingNonce) return null;
  if (nonEmptyText(payload.code)) return pendingNonce === null ? null : 'code';
  const user = isRecord(payload.user) ? payload.user : {};
  return nonEmptyText(payload.access_token) && nonEmptyText(user.email) ? 'session' : null;
}

// The session an accepted payload describes; `configServerUrl` stands in for a missing server URL.
export function sessionFromCallback(
  payload: OAuthCallbackPayload,
  configServerUrl: string,
): StoredSession {
  const user = isRecord(payload.user) ? payload.user : {};
  const sessionUser: SessionUser = {
    id: typeof user.id === 'string' ? user.id : '',
    email: String(user.email),
    plan_tier: user.plan_tier === 'pro' ? 'pro' : 'free',
    max_history_items: historyItems(user.max_history_items),
  };
  return {
    serverUrl: normalizeServerUrl(
      nonEmptyText(payload.serverUrl) ? payload.serverUrl : configServerUrl,
    ),
    accessToken: String(payload.access_token),
    refreshToken: typeof payload.refresh_token === 'string' ? payload.refresh_token : '',
    expiresAt: typeof payload.expires_at === 'number' ? payload.expires_at : undefined,
    user: sessionUser,
  };
}
