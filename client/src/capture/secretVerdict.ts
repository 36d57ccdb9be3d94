// The one place capture decides whether a copied text is a credential to hold back.
import { assessSensitivity, type SensitivityVerdict } from '@ferrowyn/analysis';
import type { ClientConfig } from '../storage';

// Private keys, card numbers and social security numbers are held back whatever the setting;
// the API-key and token rules take part unless `autoDetectApiKeys` is false.
export function captureVerdict(
  trimmedText: string,
  config: Pick<ClientConfig, 'autoDetectApiKeys'>,
): SensitivityVerdict {
  return assessSensitivity(trimmedText, { detectApiKeys: config.autoDetectApiKeys !== false });
}
