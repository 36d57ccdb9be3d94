// The page's start-up, once: the stored session, the host's platform and pause state, then the host
// events routed to their actions, every subscription collected so that one call ends them all.
import type { Unlisten } from '../host';
import { adoptLaunchAtLogin } from '../frame';
import { patch } from '../state';
import { loadStoredSession } from '../storage';
import type { App } from './createApp';

async function keep(app: App, subscription: Promise<Unlisten>): Promise<void> {
  app.disposers.add(await subscription);
}

// The configured theme is resolved again, against the system preference as it is then, whenever
// it changes; a change of the system preference alone is not followed.
function followConfiguredTheme(app: App): () => void {
  let configured = app.config.get().theme;
  return app.config.subscribe((config) => {
    if (config.theme === configured) return;
    configured = config.theme;
    app.frame.followTheme(configured);
  });
}

// Resolves once the host events are subscribed; the returned function ends everything started.
export async function startApp(app: App): Promise<() => void> {
  const { host } = app.deps;
  app.disposers.add(followConfiguredTheme(app));
  const stored = await loadStoredSession();
  app.session.update(() => stored);
  // The expiry handler is in place before the first request; sync starts without waiting for the host.
  app.disposers.add(await app.auth.start());
  app.disposers.add(app.sync.start());
  // Pictures of a list stored by an earlier version go to the host's store from here on.
  app.disposers.add(app.images.start(app.clips));

  const [platform, paused] = await Promise.all([
    host.getPlatformInfo().catch(() => null),
    host.getCapturePaused().catch(() => false),
  ]);
  patch(app.frame.state, { platform, paused });

  await keep(
    app,
    host.onClipboardChanged((payload) => void app.capture.handleClipboardChanged(payload)),
  );
  // Everything that answers the window being shown runs from here, in this order.
  await keep(
    app,
    host.onPickerShown(() => {
      app.frame.openPicker();
      app.picker.pickerShown();
    }),
  );
  await keep(
    app,
    host.onCapturePausedChanged((value) => patch(app.frame.state, { paused: value })),
  );
  await keep(
    app,
    host.onOpenDashboardRequested(() => void app.sync.openDashboard()),
  );
  // The start-at-login entry may have been changed in the desktop's own settings meanwhile.
  await adoptLaunchAtLogin(app.config, host);
  return () => app.disposers.disposeAll();
}
