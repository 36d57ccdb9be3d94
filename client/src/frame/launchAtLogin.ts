// The start-at-login switch: the host's autostart entry is the truth, the setting follows it.
import type { HostPort } from '../host';
import { failureMessage } from '../state';
import type { ConfigStore } from '../storage';

export const LAUNCH_AT_LOGIN_FAILED = 'Could not change launch at login';

type LaunchHost = Pick<HostPort, 'getLaunchAtLogin' | 'setLaunchAtLogin'>;

// Writes or removes the entry, then saves the setting; a refusal leaves the setting as it was and
// shows why.
export async function toggleLaunchAtLogin(
  config: ConfigStore,
  host: LaunchHost,
  showToast: (text: string) => void,
): Promise<void> {
  const wanted = !config.get().launchAtLogin;
  try {
    await host.setLaunchAtLogin(wanted);
  } catch (failure: unknown) {
    showToast(failureMessage(failure) || LAUNCH_AT_LOGIN_FAILED);
    return;
  }
  config.change({ launchAtLogin: wanted });
}

// At start: the user may have removed or switched off the entry in the desktop's own settings.
export async function adoptLaunchAtLogin(config: ConfigStore, host: LaunchHost): Promise<void> {
  const on = await host.getLaunchAtLogin().catch(() => config.get().launchAtLogin);
  if (on !== config.get().launchAtLogin) config.change({ launchAtLogin: on });
}
