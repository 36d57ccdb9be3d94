// The frame in real Chromium on a fake host: the collection menu (choosing, Escape that goes no
// further, a press outside), and each slot and operation shown only when given and its condition holds.
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import { startBrowserPage, type BrowserPage } from '../test-support/browserPage';
import type { MountOptions } from './frameEntry.fixture';

let served: BrowserPage;
let page: Page;

beforeAll(async () => {
  served = await startBrowserPage(
    fileURLToPath(new URL('./frameEntry.fixture.ts', import.meta.url)),
  );
});

afterAll(async () => {
  await served?.close();
});

afterEach(async () => {
  await page?.context().close();
});

async function mount(options: MountOptions): Promise<void> {
  const context = await served.browser.newContext({ viewport: { width: 580, height: 540 } });
  page = await context.newPage();
  await page.goto(served.url);
  await page.waitForFunction(() => globalThis.fwFrame !== undefined);
  await page.evaluate((given) => globalThis.fwFrame.mount(given), options);
}

const calls = () => page.evaluate(() => globalThis.fwFrame.calls.slice());
const has = async (selector: string) => (await page.$(selector)) !== null;

describe('collection menu', () => {
  const collections = [
    { id: 'c1', name: 'Work', color: '#dc2626' },
    { id: 'c2', name: 'Personal' },
  ];

  test('a stale id reads "All Clips"; choosing a collection files into it', async () => {
    await mount({ collections, activeCollectionId: 'gone' });
    expect(await page.textContent('.fw-dd-label')).toBe('All Clips');
    expect(await page.getAttribute('.fw-dd-trigger', 'class')).toBe('fw-dd-trigger');
    await page.click('.fw-dd-trigger');
    expect(
      await page.$$eval('.fw-dd-item', (items) => items.map((i) => [i.textContent, i.className])),
    ).toEqual([
      ['All Clips', 'fw-dd-item active'],
      ['Work', 'fw-dd-item'],
      ['Personal', 'fw-dd-item'],
    ]);
    expect(await page.textContent('.fw-dd-header')).toBe('Save & Filter Collection');
    await page.click('.fw-dd-item:has-text("Work")');
    expect(await has('.fw-dd-menu')).toBe(false);
    expect(await page.evaluate(() => globalThis.fwFrame.config().activeCollectionId)).toBe('c1');
    expect(await page.textContent('.fw-dd-trigger.has-active .fw-dd-label')).toBe('Work');
    expect(
      await page.$eval('.fw-dd-trigger .fw-dd-dot', (dot) => getComputedStyle(dot).backgroundColor),
    ).toBe('rgb(220, 38, 38)');

    await page.click('.fw-dd-trigger');
    await page.click('.fw-dd-item:has-text("All Clips")');
    expect(await page.evaluate(() => globalThis.fwFrame.config().activeCollectionId)).toBeNull();
  });

  test('Escape closes the menu and reaches no other key handler; a press outside closes it', async () => {
    await mount({ collections });
    await page.evaluate(() => {
      const seen: string[] = [];
      (globalThis as unknown as { seenKeys: string[] }).seenKeys = seen;
      window.addEventListener('keydown', (event) => seen.push(`window ${event.key}`));
      document.addEventListener('keydown', (event) => seen.push(`document ${event.key}`));
    });
    const seenKeys = () =>
      page.evaluate(() => (globalThis as unknown as { seenKeys: string[] }).seenKeys);

    await page.click('.fw-dd-trigger');
    expect(await page.getAttribute('.fw-dd-chev', 'class')).toContain('open');
    await page.keyboard.press('Escape');
    expect(await has('.fw-dd-menu')).toBe(false);
    expect(await seenKeys()).toEqual([]);
    // Closed, Escape goes on to the page's other handlers.
    await page.keyboard.press('Escape');
    expect(await seenKeys()).toEqual(['document Escape', 'window Escape']);

    await page.click('.fw-dd-trigger');
    await page.mouse.click(300, 300);
    expect(await has('.fw-dd-menu')).toBe(false);
    await page.click('.fw-dd-trigger');
    await page.click('.fw-dd-trigger');
    expect(await has('.fw-dd-menu')).toBe(false);
  });
});

describe('slots and operations', () => {
  test('without the other areas, a signed-in frame leaves their controls out', async () => {
    await mount({ signedIn: true, screen: 'settings' });
    for (const selector of [
      'button[aria-label="Sync with cloud"]',
      'button[aria-label="Open Web Dashboard"]',
      'button:has-text("Sign out")',
      'button:has-text("Lock Vault")',
      '.footer .badge',
    ]) {
      expect(await has(selector), selector).toBe(false);
    }
    expect(await page.textContent('.fw-account-plan')).toBe('Plan: PRO · Cloud Sync Active');
    expect(await page.textContent('.plan-pill')).toBe('PRO');
    expect(await page.textContent('.fw-footer-user')).toBe('● someone@example.test');
  });

  test('given the areas, each control calls its operation', async () => {
    await mount({ signedIn: true, areas: ['sync', 'vault', 'auth'] });
    expect(await page.textContent('.fixture-picker')).toBe('picker screen');
    await page.click('button[aria-label="Sync with cloud"]');
    await page.evaluate(() => globalThis.fwFrame.setSyncing(true));
    expect(await page.getAttribute('button[aria-label="Sync with cloud"] svg', 'class')).toContain(
      'spin',
    );
    await page.click('button[aria-label="Open Web Dashboard"]');
    await page.evaluate(() => globalThis.fwFrame.setVault({ countdown: 12 }));
    expect(await page.textContent('.footer .badge.pin')).toBe('Clipboard clears in 12s');

    await page.click('button[aria-label="Account & Settings"]');
    expect(await has('.fixture-picker')).toBe(false);
    expect(await has('button:has-text("Lock Vault")')).toBe(false);
    await page.evaluate(() => globalThis.fwFrame.setVault({ unlocked: true }));
    expect(await page.textContent('.fw-success-text')).toBe('Secret Vault unlocked in memory');
    await page.click('button:has-text("Lock Vault")');
    await page.click('button:has-text("Sign out")');
    expect(await calls()).toEqual([
      'syncNow {"withMessages":true}',
      'openDashboard',
      'lockVault {"silent":false}',
      'signOut',
    ]);
  });

  test('signed out: the sign-in form in the account card, no sync button, the footer link', async () => {
    await mount({ areas: ['sync'] });
    expect(await has('button[aria-label="Sync with cloud"]')).toBe(false);
    expect(await has('button[aria-label="Open Web Dashboard"]')).toBe(true);
    expect(await page.textContent('.plan-pill')).toBe('FREE');
    await page.click('.fw-link-btn:text-is("Sign in to sync →")');
    expect(await page.textContent('.auth-panel .fixture-sign-in')).toBe('sign-in form');
  });
});

describe('the settings screen and the keys', () => {
  test('Escape on the settings screen goes back to the clips; the footer hints follow the screen', async () => {
    await mount({ screen: 'settings' });
    expect(await page.textContent('.footer-hints')).toBe('Esc Back to clips');
    await page.keyboard.press('Escape');
    await page.waitForSelector('.fixture-picker');
    expect(await page.textContent('.footer-hints')).toBe(
      '↑↓ Move↵ CopySpace ViewTab FilterCtrl+P PinDel TrashEsc Hide',
    );
    // On the picker Escape is the picker's own key; the frame leaves it alone.
    await page.keyboard.press('Escape');
    expect(await has('.fixture-picker')).toBe(true);
  });

  test('Escape that the collection menu takes stays on the settings screen', async () => {
    await mount({ screen: 'settings', collections: [{ id: 'c1', name: 'Work' }] });
    await page.click('.fw-dd-trigger');
    await page.keyboard.press('Escape');
    expect(await has('.fw-dd-menu')).toBe(false);
    expect(await has('.auth-panel')).toBe(true);
  });
});
