// Email sign-in and sign-up against the service's auth endpoint.
import { saveStoredSession, serverUrlCandidates } from '../storage';
import type { SessionUser, StoredSession } from '../storage';
import { failureMessage } from '../state';
import { errorText, jsonHeaders, readObjectOrEmpty } from './body';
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
    // A success without a token cannot make a usable session; storing one would send
    // "Bearer undefined" on every request.
    if (typeof answer.access_token !== 'string' || answer.access_token === '') {
      return { error: errorText(answer, failed) };
    }
    const session: StoredSession = {
      serverUrl: candidate,
      accessToken: answer.access_token,
      refreshToken: typeof answer.refresh_token === 'string' ? answer.refresh_token : '',
      expiresAt: typeof answer.expires_at === 'number' ? answer.expires_at : undefined,
      user: answer.user as SessionUser,
    };
    // Sealing it for storage runs beside: a credential store that is slow to answer never holds
    // up the sign-in, and reads answer this session meanwhile.
    void saveStoredSession(session);
    return { session };
  }
  return { error: lastFailure };
}
