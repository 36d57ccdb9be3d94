// The sign-in form in real Chromium over the real flows: its parts, the browser's own validation,
// sign-up and a refused sign-in against a stand-in service, and the browser sign-in's busy state.
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startService, type RunningService } from '../../../service/tests-js/service-process';
import { startBrowserPage, type BrowserPage } from '../test-support/browserPage';

let served: BrowserPage;
let service: RunningService;
let page: Page;
const authRequests: string[] = [];

const entry = fileURLToPath(new URL('./signInForm.fixture.ts', import.meta.url));
const styles = ['../frame/base.css', './signin.css'].map((file) =>
  fileURLToPath(new URL(file, import.meta.url)),
);

async function openForm(theme = 'light'): Promise<Page> {
  const opened = await served.browser.newPage();
  opened.on('request', (request) => {
    if (request.url().includes('/api/extension/auth')) authRequests.push(request.method());
  });
  const query = new URLSearchParams({ service: service.baseUrl, theme });
  await opened.goto(`${served.url}?${query.toString()}`);
  for (const path of styles) await opened.addStyleTag({ path });
  await opened.waitForSelector('form.fw-signin');
  return opened;
}

beforeAll(async () => {
  served = await startBrowserPage(entry);
  const origin = new URL(served.url).origin;
  service = await startService(['--cors-origins', origin]);
  page = await openForm();
});

afterAll(async () => {
  await served?.close();
  await service?.stop();
});

const text = (selector: string) => page.locator(selector).innerText();
const formState = () => page.evaluate(() => globalThis.fwForm.auth.form.get());

describe('the form', () => {
  test('shows Google first, then the email form with the mode’s labels', async () => {
    expect(await text('.fw-google-btn')).toBe('Continue with Google');
    expect(await text('.fw-divider')).toBe('or continue with email');
    expect(await page.locator('.tab-btn').allInnerTexts()).toEqual(['Sign In', 'Create Account']);
    expect(await text('.tab-btn.active')).toBe('Sign In');
    expect(await page.locator('.field-label').allInnerTexts()).toEqual(['Email', 'Password']);
    expect(await page.getAttribute('#fw-signin-password', 'placeholder')).toBe('••••••••');
    expect(await text('.fw-link-btn')).toBe('Forgot password?');
    expect(await text('.btn-primary')).toBe('Sign In & Sync');

    await page.fill('#fw-signin-email', 'kept@example.test');
    await page.click('text=Create Account');
    expect(await text('.tab-btn.active')).toBe('Create Account');
    expect(await page.locator('.fw-link-btn').count()).toBe(0);
    expect(await text('.btn-primary')).toBe('Create Account & Sync');
    expect(await page.inputValue('#fw-signin-email')).toBe('kept@example.test');
    await page.click('text=Sign In');
  });

  test.each([
    { email: 'ada@example.test', password: '12345' },
    { email: '', password: 'long enough' },
    { email: 'not an address', password: 'long enough' },
  ])('the browser refuses $email / $password and nothing is sent', async ({ email, password }) => {
    authRequests.length = 0;
    await page.fill('#fw-signin-email', email);
    await page.fill('#fw-signin-password', password);
    await page.click('.btn-primary');
    expect(await page.locator('form.fw-signin:invalid').count()).toBe(1);
    // A round trip through the page: a submit that went through would have started by now.
    expect(await formState()).toMatchObject({ emailBusy: false, error: null });
    expect(authRequests).toEqual([]);
  });
});

describe('against the service', () => {
  test('a refused sign-in shows its error; creating the account signs in', async () => {
    const email = `form.${Date.now()}@example.test`;
    await page.fill('#fw-signin-email', email);
    await page.fill('#fw-signin-password', 'form-password');
    await page.click('.btn-primary');
    await page.waitForSelector('.fw-signin-error');
    expect(await text('.fw-signin-error')).toBe('Invalid email or password');
    expect(await page.inputValue('#fw-signin-password')).toBe('form-password');
    const danger = await page.$eval('.fw-signin-error', (node) => getComputedStyle(node).color);
    expect(danger).toBe('rgb(220, 38, 38)');

    await page.click('text=Create Account');
    await page.click('.btn-primary');
    await page.waitForFunction(() => globalThis.fwForm.app.session.get() !== null);
    const after = await page.evaluate(() => ({
      email: globalThis.fwForm.app.session.get()?.user.email,
      toast: globalThis.fwForm.app.frame.state.get().toast,
    }));
    expect(after).toEqual({ email, toast: `Signed in as ${email}` });
    expect(await page.inputValue('#fw-signin-password')).toBe('');
    expect(await page.locator('.fw-signin-error').count()).toBe(0);
    await page.screenshot({ path: '/tmp/fw-signin-light.png' });
  });
});

describe('browser sign-in', () => {
  test('waits with a spinner, its message and Cancel while the email form stays usable, then times out or is cancelled', async () => {
    const dark = await openForm('dark');
    await dark.click('.fw-google-btn');
    await dark.waitForSelector('.fw-google-btn .spin');
    expect(await dark.locator('.fw-google-btn').innerText()).toBe('Waiting for Google Sign-In...');
    expect(await dark.isDisabled('.fw-google-btn')).toBe(true);
    expect(await dark.isDisabled('.btn-primary')).toBe(false);
    expect(await dark.locator('.fw-signin-message').innerText()).toBe(
      'Complete Google Sign-In in your browser — Ferrowyn will connect automatically.',
    );
    expect(await dark.locator('.fw-google-cancel').innerText()).toBe('Cancel');
    expect(await dark.isDisabled('.fw-google-cancel')).toBe(false);
    await dark.screenshot({ path: '/tmp/fw-signin-dark-waiting.png' });
    await dark.evaluate(() => globalThis.fwForm.timers.advance(180_000));
    await dark.waitForSelector('.fw-signin-error');
    expect(await dark.locator('.fw-signin-error').innerText()).toBe(
      'Google Sign-In timed out. Click "Continue with Google" to try again.',
    );
    expect(await dark.isDisabled('.fw-google-btn')).toBe(false);
    expect(await dark.locator('.fw-google-cancel').count()).toBe(0);

    await dark.click('.fw-google-btn');
    await dark.click('.fw-google-cancel');
    await dark.waitForSelector('.fw-google-cancel', { state: 'detached' });
    expect(await dark.locator('.fw-google-btn').innerText()).toBe('Continue with Google');
    expect(await dark.locator('.fw-signin-message, .fw-signin-error').count()).toBe(0);
    const stopped = await dark.evaluate(() =>
      globalThis.fwForm.host.commandNames().filter((name) => name.includes('oauth')),
    );
    expect(stopped.at(-1)).toBe('stop_desktop_oauth_listener');
    await dark.close();
  });
});
