// Token refresh: one request at a time shared by every caller, and never a sign-out for an outage.
import { isRecord, loadStoredSession, normalizeServerUrl, saveStoredSession } from '../storage';
import type { SessionUser, StoredSession } from '../storage';
import { jsonHeaders, readObject } from './body';
import { secondsLeft } from './clock';
import type { RefreshOutcome } from './records';

// A stored token with more than this many seconds left was just renewed by someone else.
const FRESH_SECONDS = 120;

let running: Promise<RefreshOutcome> | null = null;

const noSession = (expired: boolean): RefreshOutcome => ({ session: null, expired });

async function requestRefresh(session: StoredSession): Promise<RefreshOutcome> {
  const stored = await loadStoredSession();
  if (stored?.accessToken && stored.accessToken !== session.accessToken) {
    const left = secondsLeft(stored.expiresAt);
    if (left === undefined || left > FRESH_SECONDS) return { session: stored, expired: false };
  }
  const refreshToken = stored?.refreshToken || session.refreshToken;
  if (!refreshToken) return noSession(true);
  const base = normalizeServerUrl(stored?.serverUrl || session.serverUrl);

  let response: Response;
  try {
    response = await fetch(`${base}/api/extension/refresh`, {
      method: 'POST',
      headers: jsonHeaders(),
      body: JSON.stringify({ refresh_token: refreshToken }),
    });
  } catch {
    return noSession(false);
  }
  if (response.status === 400 || response.status === 401) return noSession(true);
  if (!response.ok) return noSession(false);
  let answer: Record<string, unknown>;
  try {
    answer = await readObject(response);
  } catch {
    return noSession(false);
  }
  if (typeof answer.access_token !== 'string' || answer.access_token === '') {
    return noSession(false);
  }

  const renewed: StoredSession = {
    serverUrl: base,
    accessToken: answer.access_token,
    refreshToken: typeof answer.refresh_token === 'string' ? answer.refresh_token : refreshToken,
    expiresAt: typeof answer.expires_at === 'number' ? answer.expires_at : undefined,
    user: isRecord(answer.user) ? (answer.user as unknown as SessionUser) : session.user,
  };
  // Reads answer the renewed session at once; sealing it runs beside.
  void saveStoredSession(renewed);
  return { session: renewed, expired: false };
}

// Renews the access token. A caller arriving while a refresh runs gets that refresh's outcome.
// Never rejects: every failure is an outcome, and only a refused or missing refresh token is
// reported as `expired`.
export function refreshSession(session: StoredSession): Promise<RefreshOutcome> {
  if (running) return running;
  const flight = requestRefresh(session)
    .catch(() => noSession(false))
    .finally(() => {
      if (running === flight) running = null;
    });
  running = flight;
  return flight;
}
