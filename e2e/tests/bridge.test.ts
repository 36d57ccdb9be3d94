// The command and event bridge inside the real app: every command over CDP, argument errors,
// and events reaching the page.
import { describe, expect, test } from 'vitest';
import {
  clearEvents,
  desktopSession,
  invoke,
  recordEvents,
  recordedEvents,
  waitFor,
} from '../harness';

const ctx = desktopSession({ env: { XDG_SESSION_TYPE: 'x11' } });

describe('commands', () => {
  test('answer their results as JSON', async () => {
    const page = ctx.page;
    expect(await invoke(page, 'get_platform_info')).toEqual({
      ok: true,
      value: {
        os: 'linux',
        arch: 'x86_64',
        sessionType: 'x11',
        sourceTag: 'desktop:linux',
        hotkeyLabel: 'Ctrl+Shift+V',
        isGnomeWayland: false,
        clipboard: 'X11',
      },
    });
    // Member order is part of the record.
    const keys = await page.evaluate(async () =>
      Object.keys((await window.__FERROWYN__!.invoke('get_platform_info', {})) as object),
    );
    expect(keys).toEqual([
      'os',
      'arch',
      'sessionType',
      'sourceTag',
      'hotkeyLabel',
      'isGnomeWayland',
      'clipboard',
    ]);
    expect(await invoke(page, 'get_capture_paused')).toEqual({ ok: true, value: false });
    expect(await invoke(page, 'show_window')).toEqual({ ok: true, value: null });
    expect(await invoke(page, 'hide_window')).toEqual({ ok: true, value: null });
    expect(await invoke(page, 'show_window')).toEqual({ ok: true, value: null });
  });

  test.each([
    ['set_capture_paused', {}, 'command set_capture_paused is missing its argument `paused`'],
    [
      'set_capture_paused',
      { paused: 'true' },
      'command set_capture_paused needs its argument `paused` to be a boolean',
    ],
    [
      'write_clipboard_text',
      { text: 7 },
      'command write_clipboard_text needs its argument `text` to be a string',
    ],
    [
      'start_desktop_oauth_listener',
      { expectedState: 'abc' },
      'command start_desktop_oauth_listener is missing its argument `allowedOrigin`',
    ],
    ['no_such_command', {}, 'unknown command no_such_command'],
  ])('%s with %j is rejected before it runs', async (command, args, error) => {
    const page = ctx.page;
    await recordEvents(page, ['capture-paused-changed']);
    expect(await invoke(page, command, args)).toEqual({ ok: false, error });
    expect(await invoke(page, 'get_capture_paused')).toEqual({ ok: true, value: false });
    expect(await recordedEvents(page)).toEqual([]);
  });

  test('extra argument members are ignored', async () => {
    const page = ctx.page;
    expect(await invoke(page, 'set_capture_paused', { paused: false, colour: 'red' })).toEqual({
      ok: true,
      value: null,
    });
    expect(await invoke(page, 'get_capture_paused', { anything: 1 })).toEqual({
      ok: true,
      value: false,
    });
  });
});

describe('events', () => {
  test('capture-paused-changed and picker-shown reach every listener with their payloads', async () => {
    const page = ctx.page;
    await recordEvents(page, ['capture-paused-changed', 'picker-shown']);
    await invoke(page, 'set_capture_paused', { paused: true });
    await invoke(page, 'set_capture_paused', { paused: true });
    await invoke(page, 'show_window');
    await invoke(page, 'set_capture_paused', { paused: false });
    const events = await waitFor('four events', async () => {
      const got = await recordedEvents(page);
      return got.length >= 4 ? got : null;
    });
    expect(events).toEqual([
      { event: 'capture-paused-changed', payload: true },
      { event: 'capture-paused-changed', payload: true },
      { event: 'picker-shown', payload: null },
      { event: 'capture-paused-changed', payload: false },
    ]);
  });

  test('an unsubscribed handler gets nothing more', async () => {
    const page = ctx.page;
    await clearEvents(page);
    const counts = await page.evaluate(async () => {
      const bridge = window.__FERROWYN__!;
      let kept = 0;
      let dropped = 0;
      await bridge.listen('capture-paused-changed', () => kept++);
      const unlisten = await bridge.listen('capture-paused-changed', () => dropped++);
      unlisten();
      await bridge.invoke('set_capture_paused', { paused: true });
      await bridge.invoke('set_capture_paused', { paused: false });
      for (let i = 0; i < 100 && kept < 2; i++) await new Promise((r) => setTimeout(r, 20));
      return { kept, dropped };
    });
    expect(counts).toEqual({ kept: 2, dropped: 0 });
  });
});

describe('the page', () => {
  test('shows the platform line in the settings and follows the pause state', async () => {
    const page = ctx.page;
    await page.click('button[aria-label="Account & Settings"]', { force: true });
    await page.waitForFunction(
      () => document.querySelector('.fw-platform-line')?.textContent?.includes('Session: x11'),
      undefined,
      { polling: 50 },
    );
    expect(await page.textContent('.fw-platform-line')).toBe(
      'OS: linux/x86_64 · Session: x11 · Clipboard: X11 · Hotkey: Ctrl+Shift+V',
    );
    await invoke(page, 'set_capture_paused', { paused: true });
    await page.waitForFunction(
      () => document.querySelector('.status-pill')?.textContent === 'Paused',
      undefined,
      {
        polling: 50,
      },
    );
    await invoke(page, 'set_capture_paused', { paused: false });
    await page.waitForFunction(
      () => document.querySelector('.status-pill')?.textContent === 'Live',
      undefined,
      {
        polling: 50,
      },
    );
  });

  test('carries the security policy as its first head element', async () => {
    const policy = await ctx.page.evaluate(
      () => document.head.firstElementChild?.getAttribute('content') ?? '',
    );
    expect(
      policy.startsWith("default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline';"),
    ).toBe(true);
    expect(policy.endsWith("frame-src 'none'; object-src 'none'")).toBe(true);
    // The policy is live: an inline script does not run.
    const ran = await ctx.page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = 'window.__fwInline = true';
      document.body.appendChild(script);
      return (window as unknown as { __fwInline?: boolean }).__fwInline === true;
    });
    expect(ran).toBe(false);
  });
});
