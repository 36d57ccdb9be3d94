// Start-up against a fake host: the order of the host calls and subscriptions, events routed to
// their actions, the theme followed, and one call ending them all.
import { expect, test, vi } from 'vitest';
import { replaceSessionKeySource, saveStoredSession, sessionWritesDone } from '../storage';
import { fakeHost, installFreshStores, manualTimers, waitFor } from '../test-support';
import { toggleLaunchAtLogin } from '../frame';
import { createApp, startApp } from '.';

test('the sign-in callback first, then platform and pause before the events in their order; stop ends them', async () => {
  installFreshStores();
  const host = fakeHost();
  host.paused = true;
  const app = createApp({ host, timers: manualTimers() });
  const stop = await startApp(app);
  expect(host.commandNames()).toEqual([
    'get_platform_info',
    'get_capture_paused',
    'get_launch_at_login',
  ]);
  expect(host.subscribed()).toEqual([
    'desktop-oauth-callback',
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

test('events reach their actions: a copy becomes a clip, "picker-shown" opens the picker, the tray opens the dashboard', async () => {
  installFreshStores();
  const host = fakeHost();
  const app = createApp({ host, timers: manualTimers() });
  await startApp(app);
  host.emit('clipboard-changed', {
    kind: 'text',
    content: 'routed through the host event',
    contentHash: 'a'.repeat(64),
    imageBase64: null,
    width: null,
    height: null,
    sourceDomain: 'desktop:linux',
    copiedAt: '0',
  });
  expect(app.clips.get().map((clip) => clip.content)).toEqual(['routed through the host event']);
  app.frame.openSettings();
  app.picker.select(3);
  host.emit('picker-shown');
  expect(app.frame.state.get().screen).toBe('picker');
  expect(app.picker.state.get().selectedIndex).toBe(0);
  host.emit('open-dashboard-requested');
  await vi.waitFor(() => expect(host.commandNames()).toContain('open_url'));
  expect(host.calls.at(-1)?.args).toEqual([`${app.config.get().serverUrl}/dashboard`]);
});

test('a stored session whose key the credential store holds back keeps no copy waiting', async () => {
  installFreshStores();
  await saveStoredSession({
    serverUrl: 'https://sync.example.test',
    accessToken: 'access',
    refreshToken: 'refresh',
    user: { id: 'u1', email: 'held@example.test', plan_tier: 'free', max_history_items: 250 },
  });
  await sessionWritesDone();
  // A new run whose credential store never answers.
  replaceSessionKeySource(() => new Promise(() => {}));
  const host = fakeHost();
  const app = createApp({ host, timers: manualTimers() });
  void startApp(app);
  await waitFor('the copies subscribed', () => host.subscribed().includes('clipboard-changed'));
  host.emit('clipboard-changed', {
    kind: 'text',
    content: 'copied while the key is awaited',
    contentHash: 'b'.repeat(64),
    imageBase64: null,
    width: null,
    height: null,
    sourceDomain: 'desktop:linux',
    copiedAt: '0',
  });
  expect(app.clips.get().map((clip) => [clip.content, clip.user_id])).toEqual([
    ['copied while the key is awaited', 'local'],
  ]);
  app.disposers.disposeAll();
});

test('the system preference is asked again only when the configured theme changes', async () => {
  installFreshStores();
  let systemDark = true;
  const app = createApp({
    host: fakeHost(),
    timers: manualTimers(),
    systemPrefersDark: () => systemDark,
  });
  await startApp(app);
  expect(app.frame.state.get().theme).toBe('dark');
  systemDark = false;
  app.config.change({ hideOnCopy: false });
  expect(app.frame.state.get().theme).toBe('dark');
  app.config.change({ theme: 'dark' });
  app.config.change({ theme: 'system' });
  expect(app.frame.state.get().theme).toBe('light');
});

test('the start-at-login setting follows the host at start; the switch saves only what the host did', async () => {
  installFreshStores();
  const host = fakeHost();
  host.launchAtLogin = true;
  const app = createApp({ host, timers: manualTimers() });
  await startApp(app);
  expect(app.config.get().launchAtLogin).toBe(true);

  host.failures.set('set_launch_at_login', 'Failed to change launch at login: read-only folder');
  await toggleLaunchAtLogin(app.config, host, app.frame.showToast);
  expect(app.config.get().launchAtLogin).toBe(true);
  expect(app.frame.state.get().toast).toBe('Failed to change launch at login: read-only folder');

  host.failures.clear();
  await toggleLaunchAtLogin(app.config, host, app.frame.showToast);
  expect([host.launchAtLogin, app.config.get().launchAtLogin]).toEqual([false, false]);
});
