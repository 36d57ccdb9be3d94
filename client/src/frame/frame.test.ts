// The frame's actions without the DOM: the pause toggle and its failure, the toast's timing, and
// which theme a configuration resolves to.
import { describe, expect, test, vi } from 'vitest';
import { fakeHost, manualTimers } from '../test-support';
import {
  ACTION_TOAST_MS,
  createFrame,
  PAUSE_FAILED,
  platformLine,
  platformNotes,
  resolveTheme,
  TOAST_MS,
} from '.';

function frameWith(host = fakeHost(), timers = manualTimers()) {
  return { host, timers, frame: createFrame({ timers, host, systemPrefersDark: () => true }) };
}

describe('pause toggle', () => {
  test('flips at once, tells the host, then says so', async () => {
    const { host, frame } = frameWith();
    const toggling = frame.toggleCapturePaused();
    expect(frame.state.get()).toMatchObject({ paused: true, toast: null });
    await toggling;
    expect(host.paused).toBe(true);
    expect(frame.state.get().toast).toBe('System capture paused');
    await frame.toggleCapturePaused();
    expect(frame.state.get()).toMatchObject({ paused: false, toast: 'System capture active' });
  });

  test.each([
    ['the host refuses', 'bridge gone', 'bridge gone'],
    ['the host refuses without a message', '', PAUSE_FAILED],
  ])(
    '%s: the pill goes back to the host state and the toast shows the failure',
    async (_n, error, toast) => {
      const { host, frame } = frameWith();
      host.failures.set('set_capture_paused', error);
      await frame.toggleCapturePaused();
      expect(frame.state.get()).toMatchObject({ paused: false, toast });
      expect(host.commandNames()).toEqual(['set_capture_paused', 'get_capture_paused']);
    },
  );

  test('when the host cannot even be asked, the pill goes back to where it was', async () => {
    const { host, frame } = frameWith();
    host.failures.set('set_capture_paused', 'no host');
    host.failures.set('get_capture_paused', 'no host');
    await frame.toggleCapturePaused();
    expect(frame.state.get()).toMatchObject({ paused: false, toast: 'no host' });
  });
});

test('a second toast a second later replaces the first and stays 2000 ms from its own start', async () => {
  const { timers, frame } = frameWith();
  frame.showToast('first');
  await timers.advance(1000);
  frame.showToast('second');
  await timers.advance(TOAST_MS - 1);
  expect(frame.state.get().toast).toBe('second');
  await timers.advance(1);
  expect(frame.state.get().toast).toBeNull();
});

test('a toast with an action stays 5000 ms; pressing it runs the action once and ends the toast', async () => {
  const { timers, frame } = frameWith();
  let runs = 0;
  frame.showToast('Moved clip to Trash', { action: { label: 'Undo', run: () => (runs += 1) } });
  await timers.advance(ACTION_TOAST_MS - 1);
  expect(frame.state.get()).toMatchObject({ toast: 'Moved clip to Trash' });
  const shown = frame.state.get().toastAction!;
  expect(shown.label).toBe('Undo');
  shown.run();
  expect(frame.state.get()).toMatchObject({ toast: null, toastAction: null });
  expect(runs).toBe(1);
  // A plain toast after it has no action and its own 2000 ms.
  frame.showToast('plain');
  expect(frame.state.get().toastAction).toBeNull();
  await timers.advance(TOAST_MS);
  expect(frame.state.get().toast).toBeNull();
});

test.each([
  ['light', true, 'light'],
  ['dark', false, 'dark'],
  ['system', true, 'dark'],
  ['system', false, 'light'],
  ['sepia', true, 'dark'],
  ['', false, 'light'],
])('theme %j with the system dark: %s → %s', (configured, systemDark, resolved) => {
  expect(resolveTheme(configured, systemDark)).toBe(resolved);
});

test.each([
  [
    'a host that names its clipboard',
    'XWayland',
    'Session: wayland · Clipboard: XWayland · Hotkey',
  ],
  ['one that does not', undefined, 'Session: wayland · Hotkey'],
])('the OS line of %s', (_name, clipboard, part) => {
  const { host } = frameWith();
  const info = { ...host.platform, sessionType: 'wayland', clipboard };
  expect(platformLine(info)).toContain(part);
});

describe('the session notes under the OS line', () => {
  const bind =
    "Bind Ctrl+Shift+V to `ferrowyn-desktop --toggle-picker` in your desktop's keyboard settings";

  test.each([
    ['none sent', undefined, []],
    ['strings kept in order', ['capture', bind], ['capture', bind]],
    ['anything but strings dropped', ['capture', 3, null], ['capture']],
    ['not a list', 'capture', []],
  ])('%s', (_name, notes, expected) => {
    const { host } = frameWith();
    expect(platformNotes({ ...host.platform, notes } as typeof host.platform)).toEqual(expected);
  });

  test('are asked anew whenever the settings open, a failed ask keeping what was shown', async () => {
    const { host, frame } = frameWith();
    host.platform = { ...host.platform, notes: [bind] } as typeof host.platform;
    frame.toggleSettings();
    await vi.waitFor(() => expect(platformNotes(frame.state.get().platform!)).toEqual([bind]));

    frame.openPicker();
    host.platform = { ...host.platform, notes: [] } as typeof host.platform;
    host.failures.set('get_platform_info', 'bridge gone');
    frame.openSettings();
    // Every pending promise settles before a macrotask runs.
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(frame.state.get()).toMatchObject({ screen: 'settings', toast: null });
    expect(platformNotes(frame.state.get().platform!)).toEqual([bind]);

    host.failures.delete('get_platform_info');
    frame.openPicker();
    frame.openSettings();
    await vi.waitFor(() => expect(platformNotes(frame.state.get().platform!)).toEqual([]));
  });
});
