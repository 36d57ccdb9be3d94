// The window classes of the apps whose copies are not captured: one validated list, so that
// what the settings screen adds, what storage holds and what the host is handed agree.

// Enough for every password manager and terminal a user picks; more is a mistake.
export const MAX_EXCLUDED_APPS = 50;
const MAX_CLASS_LENGTH = 128;

// A window class as typed: trimmed; null when it is empty, too long, or holds control characters
// or white space inside (X window classes have none).
export function appClassOf(text: string): string | null {
  const trimmed = text.trim();
  if (trimmed === '' || trimmed.length > MAX_CLASS_LENGTH) return null;
  // eslint-disable-next-line no-control-regex
  if (/[\s\u0000-\u001f\u007f]/.test(trimmed)) return null;
  return trimmed;
}

// The valid classes of `value` in order, each once whatever its letter case, at most
// MAX_EXCLUDED_APPS; anything that is not a list of texts reads as none. Never fails.
export function appClassList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  const seen = new Set<string>();
  const list: string[] = [];
  for (const item of value) {
    const name = typeof item === 'string' ? appClassOf(item) : null;
    if (name === null || seen.has(name.toLowerCase())) continue;
    seen.add(name.toLowerCase());
    list.push(name);
    if (list.length === MAX_EXCLUDED_APPS) break;
  }
  return list;
}
