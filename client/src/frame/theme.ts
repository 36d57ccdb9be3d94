// Which colour theme the page shows: the configured one, or the system's for any other value.

export type ResolvedTheme = 'light' | 'dark';

export function resolveTheme(configured: string, systemPrefersDark: boolean): ResolvedTheme {
  if (configured === 'light' || configured === 'dark') return configured;
  return systemPrefersDark ? 'dark' : 'light';
}

// The header's theme button always picks a fixed theme, never "system".
export function oppositeTheme(resolved: ResolvedTheme): ResolvedTheme {
  return resolved === 'dark' ? 'light' : 'dark';
}
