// What kind of clip a copied text is (link, code or text), and whether a source is a web browser.

const LINK_MAX = 2048;
const CODE_MIN = 12;

// Line beginnings that mark a multi-line text as code; case-sensitive, the space included.
const MULTI_LINE_STARTS = [
  'import ',
  'export ',
  'const ',
  'let ',
  'var ',
  'function ',
  'class ',
  'def ',
  'fn ',
  'pub ',
  'SELECT ',
  'CREATE ',
  'curl ',
  'git ',
  'docker ',
  'bun ',
  'npm ',
  'pnpm ',
  'kubectl ',
  'ssh ',
];

// A single line is code only when it is one of these commands (or a shell export, below).
const SINGLE_LINE_STARTS = [
  'curl ',
  'git ',
  'docker ',
  'bun ',
  'npm ',
  'ssh ',
  'kubectl ',
  'SELECT ',
];

const SHELL_EXPORT = /^export [A-Z0-9_]+=/;

const BROWSER_SOURCES = new Set([
  'app:google chrome',
  'app:chromium',
  'app:brave',
  'app:edge',
  'app:vivaldi',
  'app:arc',
]);

export function isLinkText(text: string): boolean {
  const trimmed = text.trim();
  return trimmed.length < LINK_MAX && /^https?:\/\/\S+$/i.test(trimmed);
}

function looksLikeCodeLine(line: string): boolean {
  const start = line.trimStart();
  return (
    MULTI_LINE_STARTS.some((keyword) => start.startsWith(keyword)) ||
    /[{};]\s*$/.test(line) ||
    start.startsWith('#!/')
  );
}

export function isCodeText(text: string): boolean {
  const trimmed = text.trim();
  if (trimmed.length < CODE_MIN) return false;
  if (trimmed.includes('\n')) {
    return trimmed.split('\n').some(looksLikeCodeLine) || /=>\s*\{/.test(trimmed);
  }
  return (
    SINGLE_LINE_STARTS.some((command) => trimmed.startsWith(command)) || SHELL_EXPORT.test(trimmed)
  );
}

// An absent source is not a browser.
export function isBrowserSource(source: string | null | undefined): boolean {
  return typeof source === 'string' && BROWSER_SOURCES.has(source.toLowerCase());
}
