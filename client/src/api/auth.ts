// Email sign-in and sign-up against the service's auth endpoint.
import { saveStoredSession, serverUrlCandidates } from '../storage';
import type { SessionUser, StoredSession } from '../storage';
import { failureMessage } from '../state';
import { errorText, jsonHeaders, readObjectOrEmpty, type JsonObject } from './body';
import type { AuthOutcome } from './records';

export type AuthMode = 'signin' | 'signup';

const CONFIRM_EMAIL = 'Check your email to confirm your account, then sign in.';
const UNREACHABLE = 'Unable to reach Ferrowyn';

// Tries each candidate base URL until one answers; an answer with an error status ends the search.
// A new session is written to storage before it is returned. Never rejects.
export async function authenticate(
  mode: AuthMode,
  email: string,
  password: string,
  preferredServerUrl?: string | null,
): Promise<AuthOutcome> {
  let lastFailure = UNREACHABLE;
  for (const candidate of serverUrlCandidates(preferredServerUrl)) {
    let response: Response;
    try {
      response = await fetch(`${candidate}/api/extension/auth`, {
        method: 'POST',
        headers: jsonHeaders(),
        body: JSON.stringify({ mode, email: email.trim(), password }),
      });
    } catch (failure: unknown) {
      lastFailure = failureMessage(failure) || UNREACHABLE;
      continue;
    }
    const answer = await readObjectOrEmpty(response);
    const failed = `Authentication failed (HTTP ${response.status})`;
    if (!response.ok) return { error: errorText(answer, failed) };
    if (answer.requiresEmailConfirmation) {
      const message = typeof answer.message === 'string' && answer.message ? answer.message : '';
      return { message: message || CONFIRM_EMAIL };
    }
    const session = sessionFromAnswer(candidate, answer);
    if (!session) return { error: errorText(answer, failed) };
    // Sealing it for storage runs beside: a credential store that is slow to answer never holds
    // up the sign-in, and reads answer this session meanwhile.
    void saveStoredSession(session);
    return { session };
  }
  return { error: lastFailure };
}

// The session a successful sign-in answer describes, its user stored as received; none without
// a token, since storing one would send "Bearer undefined" on every request.
export function sessionFromAnswer(serverUrl: string, answer: JsonObject): StoredSession | null {
  if (typeof answer.access_token !== 'string' || answer.access_token === '') return null;
  return {
    serverUrl,
    accessToken: answer.access_token,
    refreshToken: typeof answer.refresh_token === 'string' ? answer.refresh_token : '',
    expiresAt: typeof answer.expires_at === 'number' ? answer.expires_at : undefined,
    user: answer.user as SessionUser,
  };
}
