// The host wrappers in an ordinary browser (real Chromium, no desktop host): the fixed platform
// record, no-op commands and subscriptions, the web clipboard, and the sign-in refusal.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, afterEach, expect, test } from 'vitest';
import { launchChromium, servePreview, type PreviewServer } from '../harness';

type HostModule = typeof import('../../client/src/host');
declare global {
  interface Window {
    fwHost: HostModule;
  }
}

// A 1x1 red PNG.
const redPixel =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==';

let server: PreviewServer;
let browser: Browser;
let context: BrowserContext;
let page: Page;

async function openPreview(platform?: string): Promise<Page> {
  const opened = await context.newPage();
  if (platform) {
    await opened.addInitScript((value) => {
      Object.defineProperty(Navigator.prototype, 'platform', { get: () => value });
    }, platform);
  }
  await opened.goto(server.url);
  await opened.waitForFunction(() => window.fwHost !== undefined);
  return opened;
}

beforeAll(async () => {
  server = await servePreview();
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
  await server?.stop();
});

beforeEach(async () => {
  context = await browser.newContext();
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  page = await openPreview();
});

afterEach(async () => {
  await context?.close();
});

test.each([
  ['Linux x86_64', 'linux', 'Ctrl+Shift+V'],
  ['MacIntel', 'macos', '⌘⇧V'],
  ['macOS-like', 'macos', '⌘⇧V'],
  ['Win32', 'linux', 'Ctrl+Shift+V'],
])('platform info for a browser on %s', async (platform, os, hotkeyLabel) => {
  const preview = await openPreview(platform);
  expect(await preview.evaluate(() => window.fwHost.getPlatformInfo())).toEqual({
    os,
    arch: 'x86_64',
    sessionType: 'browser-preview',
    sourceTag: 'desktop:preview',
    hotkeyLabel,
    isGnomeWayland: false,
  });
});

test('window and pause commands do nothing and resolve; the flag reads false', async () => {
  const results = await page.evaluate(async () => {
    const host = window.fwHost;
    return [
      await host.setCapturePaused(true),
      await host.getCapturePaused(),
      await host.hideWindow(),
      await host.showWindow(),
      host.isInsideHost(),
    ];
  });
  expect(results).toEqual([undefined, false, undefined, undefined, false]);
});

test('subscriptions resolve with an unsubscribe that does nothing; handlers never run', async () => {
  const outcome = await page.evaluate(async () => {
    const host = window.fwHost;
    let calls = 0;
    const count = () => calls++;
    const stops = await Promise.all([
      host.onClipboardChanged(count),
      host.onPickerShown(count),
      host.onCapturePausedChanged(count),
      host.onOpenDashboardRequested(count),
      host.onDesktopOAuthCallback(count),
    ]);
    for (const stop of stops) stop();
    await host.setCapturePaused(true);
    return { kinds: stops.map((stop) => typeof stop), calls };
  });
  expect(outcome).toEqual({ kinds: Array(5).fill('function'), calls: 0 });
});

test('sign-in needs the desktop app', async () => {
  const message = await page.evaluate(() =>
    window.fwHost.startDesktopOAuthListener('state', 'http://127.0.0.1').then(
      () => 'resolved',
      (error: unknown) => (error instanceof Error ? error.message : String(error)),
    ),
  );
  expect(message).toBe('Google Sign-In requires the Ferrowyn Desktop app.');
});

test('text goes through the web clipboard', async () => {
  const read = await page.evaluate(async () => {
    await window.fwHost.writeClipboardText('preview text ✓');
    return navigator.clipboard.readText();
  });
  expect(read).toBe('preview text ✓');
});

test('an image goes through the web clipboard as one PNG item', async () => {
  const types = await page.evaluate(async (dataUrl) => {
    await window.fwHost.writeClipboardImage(dataUrl);
    const items = await navigator.clipboard.read();
    return items.map((item) => item.types);
  }, redPixel);
  expect(types).toEqual([['image/png']]);
});

test('without clipboard items the image write fails and says what it needs', async () => {
  const message = await page.evaluate(async (dataUrl) => {
    (window as unknown as { ClipboardItem?: unknown }).ClipboardItem = undefined;
    return window.fwHost.writeClipboardImage(dataUrl).then(
      () => 'resolved',
      (error: unknown) => (error instanceof Error ? error.message : String(error)),
    );
  }, redPixel);
  expect(message).toMatch(/desktop host or a secure context/i);
});

test('external URLs open in a new tab without an opener', async () => {
  const [popup] = await Promise.all([
    context.waitForEvent('page'),
    page.evaluate(() => window.fwHost.openExternalUrl(`${location.origin}/elsewhere`)),
  ]);
  await popup.waitForLoadState();
  expect(popup.url()).toBe(`${server.url}elsewhere`);
  expect(await popup.evaluate(() => window.opener)).toBeNull();
});
