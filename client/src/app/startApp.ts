// The page's start-up, once: the stored session, the host's platform and pause state, then the host
// events routed to their actions, every subscription collected so that one call ends them all.
import type { Unlisten } from '../host';
import { patch } from '../state';
import { loadStoredSession } from '../storage';
import type { App } from './createApp';

async function keep(app: App, subscription: Promise<Unlisten>): Promise<void> {
  app.disposers.add(await subscription);
}

// Resolves once the host events are subscribed; the returned function ends everything started.
export async function startApp(app: App): Promise<() => void> {
  const { host } = app.deps;
  const stored = await loadStoredSession();
  app.session.update(() => stored);

  const [platform, paused] = await Promise.all([
    host.getPlatformInfo().catch(() => null),
    host.getCapturePaused().catch(() => false),
  ]);
  patch(app.frame.state, { platform, paused });

  await keep(
    app,
    host.onClipboardChanged(() => undefined),
  );
  await keep(
    app,
    host.onPickerShown(() => app.frame.openPicker()),
  );
  await keep(
    app,
    host.onCapturePausedChanged((value) => patch(app.frame.state, { paused: value })),
  );
  await keep(
    app,
    host.onOpenDashboardRequested(() => undefined),
  );
  return () => app.disposers.disposeAll();
}
