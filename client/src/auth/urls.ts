// Addresses of the service's pages that the sign-in flows open in the system browser.
import { normalizeServerUrl } from '../storage';

// Scheme, host and port of a base URL. Throws when the text is not a URL.
export function originOf(baseUrl: string): string {
  return new URL(normalizeServerUrl(baseUrl)).origin;
}

export function desktopAuthUrl(origin: string, port: number, state: string): string {
  const query = new URLSearchParams({ port: String(port), state, provider: 'google' });
  return `${origin}/desktop/auth?${query.toString()}`;
}

// The reset page, with the email filled in when one is typed.
export function passwordResetUrl(baseUrl: string, email: string): string {
  const trimmed = email.trim();
  const address = `${normalizeServerUrl(baseUrl)}/login?mode=reset`;
  return trimmed ? `${address}&email=${encodeURIComponent(trimmed)}` : address;
}
