// Start-up against a fake host: the order of the host calls and subscriptions, events routed to
// their actions, the theme followed, and one call ending them all.
import { expect, test, vi } from 'vitest';
import { replaceSessionKeySource, saveStoredSession, sessionWritesDone } from '../storage';
import { fakeHost, installFreshStores, manualTimers, waitFor } from '../test-support';
import { toggleLaunchAtLogin } from '../frame';
import { createApp, startApp } from '.';

test('the capture settings and the sign-in callback first, then platform and pause before the events in their order; stop ends them', async () => {
  installFreshStores();
  const host = fakeHost();
  host.paused = true;
  const app = createApp({ host, timers: manualTimers() });
  const stop = await startApp(app);
  expect(host.commandNames()).toEqual([
    'set_capture_excluded_apps',
    'set_keep_clipboard_on_close',
    'get_platform_info',
    'get_capture_paused',
    'set_hide_on_blur',
    'set_tray_attention',
    'get_launch_at_login',
  ]);
  expect(host.subscribed()).toEqual([
    'desktop-oauth-callback',
    'desktop-oauth-browser-failed',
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

test('the host gets the capture settings at start and after each change, again after a refusal', async () => {
  installFreshStores();
  const host = fakeHost();
  const app = createApp({ host, timers: manualTimers() });
  await startApp(app);
  expect([host.excludedApps, host.keepClipboardOnClose]).toEqual([[], true]);

  app.config.change({ excludedAppClasses: ['KeePassXC'], keepClipboardOnClose: false });
  await host.idle();
  expect([host.excludedApps, host.keepClipboardOnClose]).toEqual([['KeePassXC'], false]);
  const handed = () => host.commandNames().filter((name) => name === 'set_capture_excluded_apps');
  const before = handed().length;
  app.config.change({ hideOnCopy: false });
  expect(handed().length).toBe(before);

  host.failures.set('set_capture_excluded_apps', 'busy');
  app.config.change({ excludedAppClasses: ['KeePassXC', 'XTerm'] });
  await host.idle();
  host.failures.clear();
  app.config.change({ hideOnCopy: true });
  await host.idle();
  expect(host.excludedApps).toEqual(['KeePassXC', 'XTerm']);
});

test('the host hides the window on focus loss only while nothing waits in it; the tray tells of a held-back secret', async () => {
  installFreshStores();
  const host = fakeHost();
  const app = createApp({ host, timers: manualTimers() });
  await startApp(app);
  const sent = (command: string) =>
    host.calls.filter((call) => call.command === command).map((call) => call.args[0]);

  app.frame.openSettings();
  app.frame.openPicker();
  app.auth.form.update((form) => ({ ...form, browserBusy: true }));
  app.auth.form.update((form) => ({ ...form, browserBusy: false }));
  app.vault.view.update((view) => ({ ...view, sheetOpen: true }));
  app.vault.view.update((view) => ({ ...view, sheetOpen: false }));
  app.config.change({ hideOnBlur: false });
  app.frame.openSettings();
  expect(sent('set_hide_on_blur')).toEqual([true, false, true, false, true, false, true, false]);

  const secret = {
    plaintext: 'x',
    label: 'GitHub Token',
    kind: 'token' as const,
    sourceDomain: null,
  };
  app.pendingSecret.update(() => secret);
  app.capture.dismissPendingSecret();
  expect(sent('set_tray_attention')).toEqual([
    '',
    'Held back GitHub Token from sync — open the picker to save it to the Secret Vault',
    '',
  ]);
});
