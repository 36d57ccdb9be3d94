// Copying a revealed secret: written concealed, then cleared after a 30-second countdown, but only
// while the clipboard still holds that secret, so a newer copy of the user's survives.
import { textFingerprint, type HostPort } from '../host';
import type { Dispose, Timers } from '../state';
import { CLIPBOARD_CLEAR_SECONDS, MESSAGES } from './rules';

export interface SecretClipboardDeps {
  host: Pick<HostPort, 'writeClipboardText'>;
  timers: Timers;
  showToast(text: string): void;
  // Seconds left before the clear, or null when no countdown runs.
  setCountdown(seconds: number | null): void;
}

export interface SecretClipboard {
  // Never rejects: a failed write shows its toast and starts no countdown.
  copy(text: string): Promise<void>;
  // Stops a running countdown without clearing.
  dispose(): void;
}

export function createSecretClipboard(deps: SecretClipboardDeps): SecretClipboard {
  let stopCountdown: Dispose | null = null;
  const stop = () => {
    stopCountdown?.();
    stopCountdown = null;
  };

  function startCountdown(fingerprint: string): void {
    stop();
    let left = CLIPBOARD_CLEAR_SECONDS;
    deps.setCountdown(left);
    stopCountdown = deps.timers.every(1000, () => {
      left -= 1;
      if (left > 0) {
        deps.setCountdown(left);
        return;
      }
      stop();
      deps.setCountdown(null);
      // The host compares and clears in one step; a failed clear is not reported.
      deps.host.writeClipboardText('', { expectedFingerprint: fingerprint }).catch(() => undefined);
    });
  }

  return {
    async copy(text) {
      const fingerprint = await textFingerprint(text);
      try {
        await deps.host.writeClipboardText(text, { concealed: true });
      } catch {
        deps.showToast(MESSAGES.copyFailed);
        return;
      }
      deps.showToast(MESSAGES.copied);
      startCountdown(fingerprint);
    },
    dispose: stop,
  };
}
