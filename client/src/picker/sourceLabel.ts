// How a row names where its clip was copied: an app, a terminal, a desktop system or a web domain.

export interface SourceLabel {
  text: string;
  // App sources carry a terminal icon; web domains none.
  app: boolean;
}

const SYSTEM_NAMES: ReadonlyMap<string, string> = new Map([
  ['macos', 'macOS'],
  ['windows', 'Windows'],
  ['linux', 'Linux'],
]);

function startsWithIgnoringCase(text: string, prefix: string): boolean {
  return text.slice(0, prefix.length).toLowerCase() === prefix;
}

// None when the clip has no source.
export function sourceLabel(source: string | null | undefined): SourceLabel | null {
  if (!source) return null;
  if (startsWithIgnoringCase(source, 'app:')) return { text: source.slice(4), app: true };
  if (startsWithIgnoringCase(source, 'terminal:')) {
    const name = source.slice(9).trim();
    return { text: name ? `Terminal (${name})` : 'Terminal', app: true };
  }
  if (startsWithIgnoringCase(source, 'desktop:')) {
    const system = source.slice(8).toLowerCase();
    return { text: `${SYSTEM_NAMES.get(system) ?? system} Desktop`, app: true };
  }
  return { text: source, app: false };
}
