// Secret detection and masking: which copies are credentials or personal data.
export { passesLuhn } from './luhn';
export { maskSecret } from './mask';
export { detectSecrets, assessSensitivity } from './detect';
export { SECRET_PATTERNS } from './rules';
export { EXTRA_SECRET_RULES } from './extraRules';
export type {
  DetectOptions,
  MaskOptions,
  SecretCategory,
  SecretKind,
  SecretMatch,
  SecretPattern,
  SecretScanResult,
  SensitivityOptions,
  SensitivityReason,
  SensitivityVerdict,
} from './types';
