// The one place capture decides whether a copied text is a credential to hold back.
import { assessSensitivity, EXTRA_SECRET_RULES, type SensitivityVerdict } from '@ferrowyn/analysis';
import type { ClientConfig } from '../storage';

// Private keys, card numbers and social security numbers are held back whatever the setting;
// the API-key and token rules take part unless `autoDetectApiKeys` is false. The extra rules
// (passwords in database URLs and curl commands, Authorization headers, PGP private key blocks,
// .env secrets of well-known names) follow the same switch, except the PGP block.
//
// A text past SECRET_SCAN_CHARS (one too long to sync, which is never uploaded) is judged by its
// beginning, so a megabyte copy costs tens of milliseconds, not seconds.
export const SECRET_SCAN_CHARS = 256 * 1024;

export function captureVerdict(
  trimmedText: string,
  config: Pick<ClientConfig, 'autoDetectApiKeys'>,
): SensitivityVerdict {
  return assessSensitivity(trimmedText.slice(0, SECRET_SCAN_CHARS), {
    detectApiKeys: config.autoDetectApiKeys !== false,
    customRules: EXTRA_SECRET_RULES,
  });
}
