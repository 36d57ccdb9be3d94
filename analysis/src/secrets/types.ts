// Records exchanged with the secret detector: rules, findings, scan results and verdicts.

/** What a finding is: a private-key block, a JSON Web Token, a provider key, or personal data. */
export type SecretCategory = 'private_key' | 'jwt' | 'api_key' | 'pii';

/** The Secret Vault's kind of secret; "password" is accepted by the vault although no rule yields it. */
export type SecretKind = 'ssh_key' | 'token' | 'api_key' | 'env' | 'note' | 'password';

/** One rule of the detector. */
export interface SecretPattern {
  readonly id: string;
  readonly provider: string;
  readonly label: string;
  readonly category: SecretCategory;
  readonly kind: SecretKind;
  readonly pattern: RegExp;
}

/** One finding; `start` and `end` are UTF-16 offsets, `end` one past the last matched unit. */
export interface SecretMatch {
  readonly id: string;
  readonly provider: string;
  readonly label: string;
  readonly category: SecretCategory;
  readonly kind: SecretKind;
  readonly match: string;
  readonly masked: string;
  readonly start: number;
  readonly end: number;
}

export interface SecretScanResult {
  readonly detected: boolean;
  /** Ordered by `start`; equal starts keep the order of acceptance. */
  readonly findings: readonly SecretMatch[];
  readonly primary: SecretMatch | null;
}

export type SensitivityReason = 'credit_card' | 'ssn' | 'private_key' | 'jwt' | 'api_token';

export type SensitivityVerdict =
  | { readonly isSensitive: false }
  | {
      readonly isSensitive: true;
      readonly reason: SensitivityReason;
      readonly label: string;
      readonly provider: string;
      readonly kind: SecretKind;
      readonly masked: string;
    };

export interface MaskOptions {
  readonly maskChar?: string;
  readonly prefixVisible?: number;
  readonly suffixVisible?: number;
}

export interface DetectOptions {
  readonly includeApiKeys?: boolean;
  readonly includePrivateKeys?: boolean;
  readonly includePii?: boolean;
  /** Rule ids to skip, the two personal-data ids included. */
  readonly ignoreRuleIds?: ReadonlySet<string> | readonly string[];
  /** Further rules, scanned after the built-in table. */
  readonly customRules?: readonly SecretPattern[];
}

export interface SensitivityOptions {
  readonly detectApiKeys?: boolean;
  /** Further rules, passed on to `detectSecrets`; rows of category "api_key" follow `detectApiKeys`. */
  readonly customRules?: readonly SecretPattern[];
}
