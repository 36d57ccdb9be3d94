// The page's side of the theme: the system's colour-scheme preference and the root's data-theme.
import type { ResolvedTheme } from './theme';

// False where the page cannot ask (no matchMedia).
export function systemPrefersDark(): boolean {
  return globalThis.matchMedia?.('(prefers-color-scheme: dark)').matches ?? false;
}

export function applyThemeAttribute(theme: ResolvedTheme): void {
  document.documentElement.setAttribute('data-theme', theme);
}
