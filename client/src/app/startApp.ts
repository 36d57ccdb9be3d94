// The page's start-up, once: the stored session, the host's platform and pause state, then the host
// events routed to their actions, every subscription collected so that one call ends them all.
import { restoreLongTexts } from '../capture';
import type { Unlisten } from '../host';
import { adoptLaunchAtLogin, handCaptureSettingsToHost, startCaretBlink } from '../frame';
import { refreshAges } from '../picker';
import { documentVisibility, patch } from '../state';
import { loadStoredSession } from '../storage';
import type { App } from './createApp';
import { followHostWindowState } from './hostFollowers';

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
  const { host, timers } = app.deps;
  const visibility = app.deps.visibility ?? documentVisibility();
  app.disposers.add(followConfiguredTheme(app));
  // Before anything is captured: the host skips the excluded apps from its first look on.
  app.disposers.add(handCaptureSettingsToHost(app.config, host));
  void restoreLongTexts(app.clips);
  // The host's web view draws the caret steady; a browser blinks it by itself.
  if (host.isInsideHost()) app.disposers.add(startCaretBlink(timers, visibility));
  app.disposers.add(refreshAges(app.picker.ages, timers, visibility));
  // The expiry handler is in place before the first request.
  app.disposers.add(await app.auth.start());
  // Reading the stored session may wait for the credential store (a locked keyring holds it for
  // seconds); copies are taken meanwhile, as local clips, so none is lost. Sync starts once the
  // session is read, without waiting for the host; a sign-in made meanwhile stands.
  const sessionRead = loadStoredSession().then((stored) => {
    app.session.update((current) => current ?? stored);
    app.disposers.add(app.sync.start());
  });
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
  app.disposers.add(followHostWindowState(app));
  // The start-at-login entry may have been changed in the desktop's own settings meanwhile.
  await adoptLaunchAtLogin(app.config, host);
  await sessionRead;
  return () => app.disposers.disposeAll();
}
