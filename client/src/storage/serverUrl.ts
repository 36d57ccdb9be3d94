// The web service's base URL: the built-in default, normalisation, the localhost rule and the candidates.

declare global {
  // Set by the desktop host before the page's scripts run, when it was started with another service.
  var __FERROWYN_SERVICE_URL__: string | undefined;
}

// The service the host names, else the one fixed at build time (the hosted service for release
// builds, the local stand-in otherwise).
export const DEFAULT_SERVER_URL: string =
  globalThis.__FERROWYN_SERVICE_URL__ || __FERROWYN_SERVER_URL__;

// Trims, drops trailing slashes and adds "https://" when no scheme is given; never fails.
export function normalizeServerUrl(text: string | null | undefined): string {
  const trimmed = (text ?? '').trim().replace(/\/+$/, '');
  if (trimmed === '') return DEFAULT_SERVER_URL;
  if (/^https?:\/\//i.test(trimmed)) return trimmed;
  return `https://${trimmed}`;
}

// A base URL naming "localhost" is never used; the built-in default takes its place.
export function mentionsLocalhost(url: string): boolean {
  return url.includes('localhost');
}

// The base URLs to try in order: the usable preferred one first, then the default, without repeats.
export function serverUrlCandidates(preferred?: string | null): string[] {
  const candidates = [DEFAULT_SERVER_URL];
  if (preferred && !mentionsLocalhost(preferred)) {
    candidates.unshift(normalizeServerUrl(preferred));
  }
  return [...new Set(candidates)];
}
