// The detector as the capture pipeline runs it: the built-in table plus the extra rules.
import {
  assessSensitivity as assessWithTable,
  detectSecrets as detectWithTable,
  EXTRA_SECRET_RULES,
  type DetectOptions,
  type SensitivityOptions,
} from '@ferrowyn/analysis';

export function assessSensitivity(text: unknown, options: SensitivityOptions = {}) {
  return assessWithTable(text, { ...options, customRules: EXTRA_SECRET_RULES });
}

export function detectSecrets(text: unknown, options: DetectOptions = {}) {
  const customRules = [...(options.customRules ?? []), ...EXTRA_SECRET_RULES];
  return detectWithTable(text, { ...options, customRules });
}
