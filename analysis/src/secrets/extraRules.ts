// Credential formats beyond the built-in table, for the detector's `customRules`: passwords in
// database URLs, HTTP Basic and token credentials, PGP private key blocks, and `.env` lines of
// well-known secret names. Placeholders and variables (`$PASSWORD`, `${DB_PASS}`, `<password>`,
// `changeme`, `your_password_here`) are left alone, so ordinary docs and scripts pass.
import { rule } from './rules';
import type { SecretPattern } from './types';

// The characters of a password-like token: no white space, quotes, brackets or `excluded`.
const tokenClass = (excluded = '') => String.raw`[^\s'"<>{}\[\]()\`${excluded}]`;

// A token of at least `min` characters of `cls` that is neither a variable, a template nor a
// placeholder opening, and looks like a real password rather than a word: a digit, both letter
// cases, or a symbol other than "_", "-" and ".". Only for case-sensitive patterns (the check
// tells the letter cases apart); bounded so the look-ahead stays linear.
function strongToken(cls: string, min: number): string {
  const any = `${cls}{0,256}?`;
  // Each look-ahead scans the token once.
  const strength = String.raw`(?:(?=${any}\d)|(?=${any}(?![\w.-])${cls})|(?=${any}[A-Z])(?=${any}[a-z]))`;
  return String.raw`(?![$<{\[(%*])${strength}${cls}{${min},256}`;
}

const DATABASE_SCHEMES =
  'postgres(?:ql)?|mysql|mariadb|mongodb(?:\\+srv)?|rediss?|amqps?|mssql|sqlserver|cockroachdb|clickhouse';

// curl's -u/--user within the same command (continued lines included), at most 400 characters on.
const CURL_USER = String.raw`\bcurl\b(?:[^\n]|\\\n){0,400}?\s(?:-u|--user)(?:\s+|=)`;
const CURL_NAME = String.raw`[^\s'":$<>{}\[\]()\`]*`;

// Names that end like a secret, other than the six the table's own assignment row knows.
const ENV_SECRET_NAMES = String.raw`[A-Z0-9_]*(?:SECRET_ACCESS_KEY|(?<!WEBHOOK_)SECRET|(?<!ACCESS_|AUTH_)TOKEN|PASSWORD|PASSWD|PASSPHRASE|_PASS)`;
const ENV_VALUE = strongToken(tokenClass('#'), 8);

export const EXTRA_SECRET_RULES: readonly SecretPattern[] = Object.freeze([
  rule(
    'database_url_password',
    'Database',
    'Database URL with Password',
    'api_key',
    'password',
    new RegExp(
      String.raw`\b(?:${DATABASE_SCHEMES})(?:\+[a-z0-9]+)?:\/\/[^\s:@\/'"]*:${strongToken(tokenClass('@/'), 6)}@[\w.-]+`,
    ),
  ),
  rule(
    'curl_user_password',
    'HTTP Auth',
    'HTTP Basic Credentials',
    'api_key',
    'password',
    // "name:password", or a token alone before an empty password ("-u sk_token:").
    new RegExp(
      String.raw`${CURL_USER}(?:['"]?${CURL_NAME}['"]?:['"]?${strongToken(tokenClass(), 6)}|['"]?${strongToken(tokenClass(':'), 6)}:(?=['"\s]|$))`,
    ),
  ),
  rule(
    'basic_auth_header',
    'HTTP Auth',
    'Basic Authorization',
    'api_key',
    'password',
    /\bAuthorization['"]?\s*[:=]\s*['"]?Basic\s+[A-Za-z0-9+/]{8,}={0,2}(?![A-Za-z0-9+/=])/i,
  ),
  rule(
    'token_auth_header',
    'HTTP Auth',
    'Authorization Token',
    'api_key',
    'token',
    /\bAuthorization['"]?\s*[:=]\s*['"]?(?:Token|Api-Token)\s+[A-Za-z0-9_\-.~+/]{16,}/i,
  ),
  rule(
    'pgp_private_key_block',
    'PGP',
    'PGP Private Key Block',
    'private_key',
    'ssh_key',
    /-----BEGIN PGP PRIVATE KEY BLOCK-----[\s\S]{0,8000}/,
  ),
  rule(
    'env_secret_name',
    'Environment',
    '.env Secret',
    'api_key',
    'env',
    new RegExp(
      String.raw`^[ \t]*(?:export[ \t]+)?${ENV_SECRET_NAMES}[ \t]*=[ \t]*(['"]?)${ENV_VALUE}\1[ \t]*(?:#.*)?$`,
      'm',
    ),
  ),
]);
