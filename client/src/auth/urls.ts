// Addresses of the service's pages that the sign-in flows open in the system browser.
import { normalizeServerUrl } from '../storage';

// Scheme, host and port of a base URL. Throws when the text is not a URL.
export function originOf(baseUrl: string): string {
  return new URL(normalizeServerUrl(baseUrl)).origin;
}

export function desktopAuthUrl(
  origin: string,
  port: number,
  state: string,
  challenge: string,
): string {
  const query = new URLSearchParams({
    port: String(port),
    state,
    provider: 'google',
    code_challenge: challenge,
  });
  return `${origin}/desktop/auth?${query.toString()}`;
}

// Whether two base URLs name the same service: the same scheme, host and port.
export function sameService(baseUrl: string, other: string): boolean {
  try {
    return originOf(baseUrl) === originOf(other);
  } catch {
    return false;
  }
}

// The reset page, with the email filled in when one is typed.
export function passwordResetUrl(baseUrl: string, email: string): string {
  const trimmed = email.trim();
  const address = `${normalizeServerUrl(baseUrl)}/login?mode=reset`;
  return trimmed ? `${address}&email=${encodeURIComponent(trimmed)}` : address;
}
