// The wrappers inside the host: which command each one calls with which arguments, errors passed
// through unchanged, and event handlers getting the payload (or nothing).
import { afterEach, beforeEach, describe, expect, test } from 'vitest';
import * as host from './index';
import type { HostBridge, HostEvent } from './types';

interface FakeBridge extends HostBridge {
  calls: [string, unknown][];
  emit(event: string, payload: unknown): void;
}

function fakeBridge(answers: Record<string, unknown> = {}): FakeBridge {
  const handlers = new Map<string, ((event: HostEvent<unknown>) => void)[]>();
  const calls: [string, unknown][] = [];
  return {
    calls,
    async invoke(command, args) {
      calls.push([command, args]);
      const answer = answers[command];
      if (answer instanceof Error) throw answer.message;
      return answer ?? null;
    },
    async listen<T>(event: string, handler: (event: HostEvent<T>) => void) {
      const list = handlers.get(event) ?? [];
      list.push(handler as (event: HostEvent<unknown>) => void);
      handlers.set(event, list);
      return () => {};
    },
    async openUrl(url) {
      calls.push(['openUrl', url]);
      return null;
    },
    async startDragging() {
      calls.push(['startDragging', undefined]);
      return null;
    },
    emit(event, payload) {
      for (const handler of handlers.get(event) ?? []) handler({ event, payload });
    },
  };
}

let bridge: FakeBridge;

beforeEach(() => {
  bridge = fakeBridge({
    get_capture_paused: true,
    get_launch_at_login: true,
    start_desktop_oauth_listener: 41234,
  });
  globalThis.__FERROWYN__ = bridge;
});

afterEach(() => {
  globalThis.__FERROWYN__ = undefined;
});

describe('commands inside the host', () => {
  test('each wrapper calls its command with the argument names of the table', async () => {
    await host.getPlatformInfo();
    await host.writeClipboardText('hello');
    await host.writeClipboardText('', { concealed: true, expectedFingerprint: 'ab12' });
    await host.writeClipboardImage('data:image/png;base64,AA==');
    await host.setCapturePaused(true);
    expect(await host.getCapturePaused()).toBe(true);
    await host.hideWindow();
    await host.showWindow();
    expect(await host.startDesktopOAuthListener('nonce', 'https://ferrowyn.app')).toBe(41234);
    await host.openExternalUrl('https://ferrowyn.app/dashboard');
    await host.startWindowDragging();
    await host.setLaunchAtLogin(true);
    expect(await host.getLaunchAtLogin()).toBe(true);
    await host.pasteIntoPreviousWindow();
    expect(bridge.calls).toEqual([
      ['get_platform_info', {}],
      ['write_clipboard_text', { text: 'hello' }],
      ['write_clipboard_text', { text: '', concealed: true, expectedFingerprint: 'ab12' }],
      ['write_clipboard_image', { dataUrl: 'data:image/png;base64,AA==' }],
      ['set_capture_paused', { paused: true }],
      ['get_capture_paused', {}],
      ['hide_window', {}],
      ['show_window', {}],
      [
        'start_desktop_oauth_listener',
        { expectedState: 'nonce', allowedOrigin: 'https://ferrowyn.app' },
      ],
      ['openUrl', 'https://ferrowyn.app/dashboard'],
      ['startDragging', undefined],
      ['set_launch_at_login', { enabled: true }],
      ['get_launch_at_login', {}],
      ['paste_into_previous_window', {}],
    ]);
  });

  test('a rejected command rejects the wrapper with the same error string', async () => {
    globalThis.__FERROWYN__ = fakeBridge({
      write_clipboard_text: new Error('Failed to copy text: no owner'),
    });
    await expect(host.writeClipboardText('x')).rejects.toBe('Failed to copy text: no owner');
  });

  test('the host is detected on every call', async () => {
    expect(host.isInsideHost()).toBe(true);
    globalThis.__FERROWYN__ = undefined;
    expect(host.isInsideHost()).toBe(false);
    expect(await host.getCapturePaused()).toBe(false);
    expect(await host.getLaunchAtLogin()).toBe(false);
    await expect(host.setLaunchAtLogin(true)).resolves.toBeUndefined();
    await expect(host.pasteIntoPreviousWindow()).rejects.toThrow(host.PASTE_NEEDS_HOST);
    await expect(host.invoke('get_capture_paused')).rejects.toThrow(
      /needs the Ferrowyn Desktop app/,
    );
  });
});

describe('events inside the host', () => {
  test('payload events hand over the payload; null events call with no argument', async () => {
    const seen: unknown[][] = [];
    await host.onCapturePausedChanged((...args) => seen.push(['paused', ...args]));
    await host.onClipboardChanged((...args) => seen.push(['clip', ...args]));
    await host.onDesktopOAuthCallback((...args) => seen.push(['oauth', ...args]));
    await host.onPickerShown((...args: unknown[]) => seen.push(['shown', ...args]));
    await host.onOpenDashboardRequested((...args: unknown[]) => seen.push(['dashboard', ...args]));
    bridge.emit('capture-paused-changed', true);
    bridge.emit('clipboard-changed', { kind: 'text' });
    bridge.emit('desktop-oauth-callback', { state: 's' });
    bridge.emit('picker-shown', null);
    bridge.emit('open-dashboard-requested', null);
    expect(seen).toEqual([
      ['paused', true],
      ['clip', { kind: 'text' }],
      ['oauth', { state: 's' }],
      ['shown'],
      ['dashboard'],
    ]);
  });
});

test('the preview platform record follows the browser platform string', () => {
  expect(host.previewPlatformInfo('MacIntel').hotkeyLabel).toBe('⌘⇧V');
  expect(host.previewPlatformInfo('iPhone').os).toBe('linux');
  expect(host.previewPlatformInfo('').os).toBe('linux');
});
