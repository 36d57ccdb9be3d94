// The capture settings the host applies itself (excluded apps, keeping a closed app's clip):
// handed over at start and again after each change of either.
import type { HostPort } from '../host';
import type { ClientConfig, ConfigStore } from '../storage';

type CaptureHost = Pick<HostPort, 'setCaptureExcludedApps' | 'setKeepClipboardOnClose'>;

// Returns the disposer of the subscription. A refused hand-over is tried again with the next
// change, so the host is never left believing an older list.
export function handCaptureSettingsToHost(config: ConfigStore, host: CaptureHost): () => void {
  let sentApps: string | null = null;
  let sentKeep: boolean | null = null;
  const send = (settings: ClientConfig) => {
    const apps = JSON.stringify(settings.excludedAppClasses);
    if (apps !== sentApps) {
      sentApps = apps;
      void host.setCaptureExcludedApps(settings.excludedAppClasses).catch(() => {
        sentApps = null;
      });
    }
    if (settings.keepClipboardOnClose !== sentKeep) {
      sentKeep = settings.keepClipboardOnClose;
      void host.setKeepClipboardOnClose(settings.keepClipboardOnClose).catch(() => {
        sentKeep = null;
      });
    }
  };
  send(config.get());
  return config.subscribe(send);
}
