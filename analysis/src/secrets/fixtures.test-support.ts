// Deterministic sample credentials for the detector's tests and benchmarks.

export const ALNUM = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
export const BASE64URL = ALNUM + '_-';
export const HEX = '0123456789abcdef';
export const UPPER_ALNUM = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789';

/** `n` characters of `charset`, the same for the same seed; mixes letters and digits. */
export function sample(charset: string, n: number, seed = 1): string {
  let state = seed * 2654435761;
  let out = '';
  for (let i = 0; i < n; i++) {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    out += charset[(state >>> 8) % charset.length];
  }
  return out;
}

const ADVERSARIAL_LENGTH = 100_000;

function fill(unit: string, tail = ''): string {
  const body = unit.repeat(Math.ceil((ADVERSARIAL_LENGTH - tail.length) / unit.length));
  return body.slice(0, ADVERSARIAL_LENGTH - tail.length) + tail;
}

/**
 * 100 kB texts built to make backtracking matchers re-scan long runs: many starts inside one
 * run that fails late, long separator and white-space runs, and runs just past a length limit.
 */
export function adversarialInputs(): { readonly name: string; readonly text: string }[] {
  const families: [string, string, string?][] = [
    ['"eyJ-" without a dot', 'eyJ-'],
    ['"eyJ" headers with one dot', 'eyJ-', '.eyJ'],
    ['JWT-like segments one character short', 'eyJabcdefgh.eyJabcdefgh.abcdefghi '],
    ['digits with single spaces', '1 '],
    ['digits with hyphen runs', '4---'],
    ['twelve-digit groups', '123456789012 '],
    ['twelve digits then long spaces', '1 1 1 1 1 1 1 1 1 1 1 1' + ' '.repeat(4000) + 'x'],
    ['one long digit run', '4'],
    ['SSN look-alikes', '123-45-678 '],
    ['PEM opener and white space', '-----BEGIN ' + ' '.repeat(5000)],
    ['PEM openers', '-----BEGIN RSA PRIVATE KEY----'],
    ['hyphens', '-'],
    ['"sk-" repeated', 'sk-'],
    ['"sk-" then hyphens', 'sk-' + '-'.repeat(30)],
    ['"sk-proj-" repeated', 'sk-proj-'],
    ['"SG." segments', 'SG.abcdefghijklmnop'],
    ['"pscale_tkn_" with dots', '-pscale_tkn_.'],
    ['"xoxb-" repeated', 'xoxb-'],
    ['"Bearer" and white space', 'Bearer \t\n'],
    ['"Bearer " and a short token', 'bearer abcdefghij.'],
    ['upper-case names without "="', 'MY_API_KEY_'],
    ['assignment names with spaces', 'API_KEY ' + ' '.repeat(100)],
    ['assignments one character short', 'API_KEY=abcdefghijklmno '],
    ['letters then an underscore', 'a', '_'],
    ['alphanumerics after a prefix', 'hf_' + 'a'.repeat(50) + '_'],
    ['hex after a fixed-length prefix', 'sbp_' + '0'.repeat(41) + ' '],
    ['many short provider keys', 'ghp_abc AKIA1234 glpat-x '],
    ['cards back to back', '4111 1111 1111 1111 '],
    ['provider keys back to back', 'ghp_' + 'a'.repeat(36) + ' '],
  ];
  return families.map(([name, unit, tail]) => ({ name, text: fill(unit, tail) }));
}

/** About 100 kB each of text built to slow down the extra rules' patterns. */
export function extraRuleHostileInputs(): { readonly name: string; readonly text: string }[] {
  const families: [string, string, string?][] = [
    ['"curl" repeated', 'curl '],
    ['"curl -u" and a name without a colon', 'curl -u ' + 'a'.repeat(40) + ' '],
    ['"curl --user" and continued lines', 'curl --user a \\\n'],
    ['URL schemes with colons and no "@"', 'postgres://a:'],
    ['a user name run then a colon', 'postgres://' + 'a'.repeat(50), ':' + 'Aa1'.repeat(100)],
    ['secret names without "="', 'DB_PASSWORD \n'],
    ['.env lines that run past 256 characters', 'DB_PASSWORD=' + 'aB1'.repeat(100) + '\n'],
    ['"Authorization: Basic" and short values', 'Authorization: Basic abc '],
    ['PGP openers', '-----BEGIN PGP PRIVATE KEY BLOCK----'],
  ];
  return families.map(([name, unit, tail]) => ({ name, text: fill(unit, tail) }));
}
