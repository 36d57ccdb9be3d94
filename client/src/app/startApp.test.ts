// Start-up against a fake host: the order of the host calls and subscriptions, and one call ending them all.
import { expect, test } from 'vitest';
import { fakeHost, installFreshStores, manualTimers } from '../test-support';
import { createApp, startApp } from '.';

test('platform and pause are read before the events are subscribed in their order; stop ends them', async () => {
  installFreshStores();
  const host = fakeHost();
  host.paused = true;
  const app = createApp({ host, timers: manualTimers() });
  const stop = await startApp(app);
  expect(host.commandNames()).toEqual(['get_platform_info', 'get_capture_paused']);
  expect(host.subscribed()).toEqual([
    'clipboard-changed',
    'picker-shown',
    'capture-paused-changed',
    'open-dashboard-requested',
  ]);
  expect(app.frame.state.get()).toMatchObject({ paused: true, platform: host.platform });
  host.emit('capture-paused-changed', false);
  expect(app.frame.state.get().paused).toBe(false);
  stop();
  expect(host.subscribed()).toEqual([]);
});
