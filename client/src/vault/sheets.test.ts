// The vault's sheets in real Chromium: texts, focus, the busy form, the mask, the one selectable
// text, and how each way of closing reaches the vault.
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import type { PendingSecret } from '../capture';
import type { Clip } from '../records';
import { startBrowserPage, type BrowserPage } from '../test-support/browserPage';
import type { VaultState } from './types';

const secret = {
  id: 'c1',
  is_secret: true,
  secret_label: 'Stripe Live Key',
  source_domain: null,
} as Clip;
const pending: PendingSecret = {
  plaintext: 'sk_live_x',
  label: 'Stripe Live Key',
  kind: 'api_key',
  sourceDomain: null,
};

let served: BrowserPage;
let page: Page;
// The page's base stylesheet, which the app loads for every screen (the sheets' backdrop is there).
const baseStyles = fileURLToPath(new URL('../frame/base.css', import.meta.url));

beforeAll(async () => {
  served = await startBrowserPage(fileURLToPath(new URL('./sheets.fixture.ts', import.meta.url)));
});

afterAll(async () => {
  await served?.close();
});

beforeEach(async () => {
  page = await (await served.browser.newContext()).newPage();
  await page.goto(served.url);
  await page.addStyleTag({ path: baseStyles });
  await page.waitForFunction(() => globalThis.fwSheets !== undefined);
});

const set = (fields: Partial<VaultState>) =>
  page.evaluate((given) => globalThis.fwSheets.set(given), fields);
const calls = () => page.evaluate(() => globalThis.fwSheets.calls);
const submit = () => page.locator('button[type=submit]');

describe('the reveal sheet while locked', () => {
  test('names the secret, focuses the field and submits only a passphrase with content', async () => {
    await set({ openSecret: secret });
    expect(await page.locator('.fw-sheet-title').textContent()).toBe('Stripe Live Key');
    expect(await page.locator('.fw-sheet-subtitle').textContent()).toBe(
      'Zero-Knowledge Secret Vault (AES-256-GCM)',
    );
    expect(await page.locator('.fw-sheet-intro').textContent()).toBe(
      'Enter your Master Vault Passphrase to unwrap your 256-bit Vault Key locally in memory.',
    );
    const field = page.locator('input[type=password]');
    expect(await field.getAttribute('placeholder')).toBe('Enter Master Vault Passphrase...');
    expect(await field.evaluate((input) => input === document.activeElement)).toBe(true);

    await page.keyboard.type('   ');
    expect(await submit().isDisabled()).toBe(true);
    await page.keyboard.press('Enter');
    await page.keyboard.type(' pass ');
    expect(await submit().textContent()).toBe('Unlock & Decrypt');
    await page.keyboard.press('Enter');
    const recorded = await calls();
    expect(recorded.filter(([name]) => name === 'submitUnlock')).toHaveLength(1);
    expect(recorded.at(-2)).toEqual(['setPassphrase', '    pass ']);
  });

  test('while busy the field and button are disabled and the button says what happens', async () => {
    await set({ openSecret: secret, passphrase: 'pass', busy: true });
    expect(await page.locator('input[type=password]').isDisabled()).toBe(true);
    expect(await submit().isDisabled()).toBe(true);
    expect(await submit().textContent()).toBe('Decrypting Locally...');
    expect(await page.locator('.fw-sheet-spinner').count()).toBe(1);

    await set({ busy: false, error: 'Incorrect Master Passphrase.' });
    expect(await page.getByRole('alert').textContent()).toBe('Incorrect Master Passphrase.');
    expect(
      await page
        .locator('input[type=password]')
        .evaluate((input) => input === document.activeElement),
    ).toBe(true);
  });
});

describe('the reveal sheet with the secret', () => {
  test.each([
    ['abc', 12],
    ['x'.repeat(64), 28],
  ])('masks %s with %i dots until revealed', async (text, dots) => {
    await set({ openSecret: { ...secret, source_domain: 'github.com' }, revealed: text });
    expect(await page.locator('.fw-sheet-subtitle').textContent()).toBe('github.com');
    expect(await page.locator('.fw-secret-box').textContent()).toBe('•'.repeat(dots));
    await page.getByRole('button', { name: 'Reveal' }).click();
    expect(await page.locator('.fw-secret-box').textContent()).toBe(text);
    expect(await page.getByRole('button', { name: 'Hide' }).count()).toBe(1);
  });

  test('only the shown secret can be selected', async () => {
    await set({ openSecret: secret, revealed: 'sk_live_abc', shown: false });
    const selectable = (selector: string) =>
      page.locator(selector).evaluate((element) => getComputedStyle(element).userSelect);
    expect(await selectable('.fw-secret-box')).toBe('none');
    expect(await selectable('.fw-sheet-title')).toBe('none');
    await set({ shown: true });
    expect(await selectable('.fw-secret-box')).toBe('text');
  });

  test('copies through the vault, and each way of closing tells the vault which it was', async () => {
    await set({ openSecret: secret, revealed: 'sk_live_abc' });
    await page.getByRole('button', { name: 'Copy Secret (30s auto-clear)' }).click();
    await page.getByRole('button', { name: 'Close' }).click();
    await set({ openSecret: secret, revealed: 'sk_live_abc' });
    await page.mouse.click(5, 5);
    await set({ openSecret: secret });
    await page.keyboard.press('Escape');
    const closing = (await calls()).filter(([name]) =>
      ['copyRevealedSecret', 'closeReveal'].includes(name as string),
    );
    expect(closing).toEqual([
      ['copyRevealedSecret'],
      ['closeReveal', { backdrop: false }],
      ['closeReveal', { backdrop: true }],
      ['closeReveal', { backdrop: false }],
    ]);
    expect(await page.locator('.fw-sheet').count()).toBe(0);
  });
});

test('the save sheet names the pending secret and says when it encrypts', async () => {
  await page.evaluate((given) => globalThis.fwSheets.setPending(given), pending);
  await set({ saveSheetOpen: true });
  expect(await page.locator('.fw-sheet-title').textContent()).toBe(
    'Encrypt & Save Stripe Live Key',
  );
  expect(await page.locator('.fw-sheet-subtitle').textContent()).toBe(
    'Encrypted client-side with AES-256-GCM before syncing to Secret Vault',
  );
  await page.keyboard.type('pass');
  expect(await submit().textContent()).toBe('Unlock & Save to Secret Vault');
  await page.keyboard.press('Enter');
  await set({ busy: true });
  expect(await submit().textContent()).toBe('Encrypting Locally...');
  await page.mouse.click(5, 5);
  expect((await calls()).filter(([name]) => String(name).startsWith('submit'))).toEqual([
    ['submitUnlockAndSave'],
  ]);
  expect((await calls()).at(-1)).toEqual(['closeSave', { backdrop: true }]);
});
