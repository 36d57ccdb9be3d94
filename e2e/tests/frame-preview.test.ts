// The whole page in an ordinary browser (real Chromium, no desktop host), with Playwright's clock
// for the toast: toast replacement, the theme, the collection menu without collections, the
// settings switches, tooltips and the screen switch.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import { launchChromium, servePage, waitFor, type PreviewServer } from '../harness';

const CONFIG_KEY = 'ferrowyn_desktop_config_v1';
const CLOCK_START = Date.UTC(2026, 0, 15, 12, 0, 0);

let server: PreviewServer;
let browser: Browser;
let context: BrowserContext | undefined;

beforeAll(async () => {
  server = await servePage();
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
  await server?.stop();
});

afterEach(async () => {
  await context?.close();
  context = undefined;
});

interface OpenOptions {
  colorScheme?: 'light' | 'dark';
  // Settings stored before the page starts.
  config?: Record<string, unknown>;
}

// The page started, with the clock under the test's control.
async function openPage(options: OpenOptions = {}): Promise<Page> {
  context = await browser.newContext({
    colorScheme: options.colorScheme ?? 'light',
    viewport: { width: 580, height: 540 },
  });
  const page = await context.newPage();
  await page.clock.install({ time: CLOCK_START });
  if (options.config) {
    await page.addInitScript(
      ([key, value]) => {
        if (!sessionStorage.getItem('fw-seeded')) localStorage.setItem(key, value);
        sessionStorage.setItem('fw-seeded', '1');
      },
      [CONFIG_KEY, JSON.stringify(options.config)] as const,
    );
  }
  await page.goto(server.url);
  await waitFor('the frame', () => page.$('.titlebar'));
  // From here on time moves only when the test runs the clock.
  await page.clock.pauseAt(CLOCK_START + 60_000);
  return page;
}

const toastText = (page: Page) =>
  page.evaluate(() => document.querySelector('.toast-banner')?.textContent ?? null);

const theme = (page: Page) =>
  page.evaluate(() => document.documentElement.getAttribute('data-theme'));

function storedConfig(page: Page): Promise<Record<string, unknown>> {
  return page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? '{}'), CONFIG_KEY);
}

async function switches(page: Page): Promise<Record<string, string | null>> {
  return page.evaluate(() =>
    Object.fromEntries(
      Array.from(document.querySelectorAll('[role="switch"]')).map((element) => [
        element.getAttribute('aria-label') ?? '',
        element.getAttribute('aria-checked'),
      ]),
    ),
  );
}

test('a second toast one second after the first replaces it and stays 2000 ms from its own start', async () => {
  const page = await openPage();
  await page.click('.status-pill');
  await waitFor('the first toast', async () => (await toastText(page)) === 'System capture paused');
  await page.clock.runFor(1000);
  await page.click('.status-pill');
  await waitFor(
    'the second toast',
    async () => (await toastText(page)) === 'System capture active',
  );
  await page.clock.runFor(1999);
  expect(await toastText(page)).toBe('System capture active');
  await page.clock.runFor(1);
  await waitFor('the toast gone', async () => (await toastText(page)) === null);
});

describe('theme', () => {
  test('on a dark system the button sets "light", not "system"; the system alone is not followed', async () => {
    const page = await openPage({ colorScheme: 'dark' });
    expect(await theme(page)).toBe('dark');
    await page.click('button[aria-label="Switch to light mode"]');
    expect(await theme(page)).toBe('light');
    expect((await storedConfig(page)).theme).toBe('light');
    await page.click('button[aria-label="Account & Settings"]');
    expect(await page.textContent('.fw-theme-tabs .tab-btn.active')).toBe('light');

    await page.click('.fw-theme-tabs .tab-btn:text-is("system")');
    expect(await theme(page)).toBe('dark');
    await page.emulateMedia({ colorScheme: 'light' });
    expect(await theme(page)).toBe('dark');
    await page.click('.fw-theme-tabs .tab-btn:text-is("dark")');
    await page.click('.fw-theme-tabs .tab-btn:text-is("system")');
    expect(await theme(page)).toBe('light');
  });
});

test('without collections the menu is not shown and a stale activeCollectionId stays stored', async () => {
  const page = await openPage({ config: { activeCollectionId: 'collection-gone' } });
  expect(await page.$$('.fw-dd-wrap')).toHaveLength(0);
  await page.click('button[aria-label="Account & Settings"]');
  await page.click('[role="switch"][aria-label^="Hide picker"]');
  expect(await storedConfig(page)).toMatchObject({
    activeCollectionId: 'collection-gone',
    hideOnCopy: false,
  });
});

test('the settings switches report their state in aria-checked and save at once', async () => {
  const page = await openPage();
  await page.click('text=Sign in to sync →');
  await waitFor('the settings screen', () => page.$('.auth-panel'));
  const initial = {
    'Hide picker to tray after copying (Enter)': 'true',
    'Hide when another window is focused': 'true',
    'Paste into the active app after copying (Enter)': 'false',
    'Detect API Keys → Secret Vault': 'true',
    'Pause OS clipboard capture': 'false',
    'Compact rows': 'false',
  };
  expect(await switches(page)).toEqual(initial);

  await page.click('[role="switch"][aria-label^="Hide picker"]');
  await page.click('[role="switch"][aria-label^="Paste into"]');
  await page.click('[role="switch"][aria-label^="Detect API Keys"]');
  expect(await toastText(page)).toBe('API key vault detection OFF');
  await page.click('[role="switch"][aria-label^="Pause OS"]');
  await page.click('[role="switch"][aria-label^="Hide when another"]');
  await page.click('[role="switch"][aria-label="Compact rows"]');
  const flipped = {
    'Hide picker to tray after copying (Enter)': 'false',
    'Hide when another window is focused': 'false',
    'Paste into the active app after copying (Enter)': 'true',
    'Detect API Keys → Secret Vault': 'false',
    'Pause OS clipboard capture': 'true',
    'Compact rows': 'true',
  };
  expect(await switches(page)).toEqual(flipped);
  expect(await page.textContent('.status-pill')).toBe('Paused');
  expect(await storedConfig(page)).toMatchObject({
    hideOnCopy: false,
    pasteAfterCopy: true,
    autoDetectApiKeys: false,
    hideOnBlur: false,
    compactRows: true,
  });

  await page.click('[role="switch"][aria-label^="Detect API Keys"]');
  expect(await toastText(page)).toBe('API key vault detection ON');

  // The pause lives in the host, which the browser preview does not have.
  await page.reload();
  await waitFor('the frame', () => page.$('.titlebar'));
  // Lets the page's after-paint work (store subscriptions) run on the paused clock.
  await page.clock.runFor(500);
  await page.click('button[aria-label="Account & Settings"]');
  expect(await switches(page)).toEqual({
    ...flipped,
    ...{ 'Pause OS clipboard capture': 'false' },
    'Detect API Keys → Secret Vault': 'true',
  });
});

test('tooltips show on hover and on focus; the gear switches screens; no hide button without the host', async () => {
  const page = await openPage();
  const shownTips = () =>
    page.evaluate(() =>
      Array.from(document.querySelectorAll('[role="tooltip"]'))
        .filter((bubble) => getComputedStyle(bubble).visibility === 'visible')
        .map((bubble) => bubble.textContent),
    );
  expect(await shownTips()).toEqual([]);
  await page.hover('.status-pill');
  expect(await shownTips()).toEqual(['Pause system clipboard capture']);
  await page.mouse.move(290, 300);
  await page.focus('button[aria-label="Account & Settings"]');
  expect(await shownTips()).toEqual(['Account & Settings']);

  expect(await page.textContent('.plan-pill')).toBe('FREE');
  expect(await page.$('button[aria-label="Hide to tray (Esc)"]')).toBeNull();
  await page.keyboard.press('Enter');
  expect(await page.$eval('button[aria-label="Account & Settings"]', (b) => b.className)).toContain(
    'active',
  );
  await page.click('button:text-is("Back to Clips")');
  expect(await page.$('.auth-panel')).toBeNull();
});
