// Redeeming the one-time code of a browser sign-in at the service the app is configured for.
import { normalizeServerUrl } from '../storage';
import { failureMessage } from '../state';
import { sessionFromAnswer } from './auth';
import { errorText, jsonHeaders, readObjectOrEmpty } from './body';
import type { AuthOutcome } from './records';

const UNREACHABLE = 'Unable to reach Ferrowyn';

// POST {serverUrl}/api/desktop/token with the code the sign-in page handed over and the verifier
// whose challenge was in the page's link. The caller stores the session it adopts (a sign-in
// cancelled meanwhile stores none). Never rejects: a refused code, an error status or a network
// failure is an `error`.
export async function exchangeSigninCode(
  serverUrl: string,
  code: string,
  verifier: string,
): Promise<AuthOutcome> {
  const base = normalizeServerUrl(serverUrl);
  let response: Response;
  try {
    response = await fetch(`${base}/api/desktop/token`, {
      method: 'POST',
      headers: jsonHeaders(),
      body: JSON.stringify({ code, code_verifier: verifier }),
    });
  } catch (failure: unknown) {
    return { error: failureMessage(failure) || UNREACHABLE };
  }
  const answer = await readObjectOrEmpty(response);
  const failed = `Sign-in code exchange failed (HTTP ${response.status})`;
  const session = response.ok ? sessionFromAnswer(base, answer) : null;
  if (!session) return { error: errorText(answer, failed) };
  return { session };
}
