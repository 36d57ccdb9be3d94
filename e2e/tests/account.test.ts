// Signing in from the settings screen of the real app against a stand-in service of its own:
// the email form (sign-up, sign-out, a refused sign-in, sign-in), and the browser sign-in, where
// the app's URL opener starts headless Chromium on the service's page, which posts the session
// to the app's listener.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import {
  desktopSession,
  NO_CREDENTIAL_STORE,
  installSigninBrowser,
  openSettings,
  recordToasts,
  serviceAuthenticate,
  serviceEnv,
  signedInEmail,
  signInWithEmail,
  signOut,
  startService,
  submitEmailForm,
  toastMatching,
  waitFor,
} from '../harness';

const service = await startService();
const browser = installSigninBrowser();
const ctx = desktopSession({
  env: { ...serviceEnv(service), ...browser.env, ...NO_CREDENTIAL_STORE },
});

// Screenshots of the form, kept in FW_SCREENSHOT_DIR when set.
const keepShots = process.env.FW_SCREENSHOT_DIR;
const shots = keepShots ?? mkdtempSync(path.join(tmpdir(), 'fw-e2e-account-'));

beforeAll(() => recordToasts(ctx.page));

afterAll(async () => {
  if (!keepShots) rmSync(shots, { recursive: true, force: true });
  await browser.close();
  await service.stop();
});

const account = { email: `e2e.${process.pid}@example.test`, password: 'e2e-password' };

test.each(['light', 'dark'])('the sign-in form in %s fits the settings screen', async (theme) => {
  const page = ctx.page;
  await openSettings(page);
  await page.click(`.fw-theme-tabs .tab-btn:text-is("${theme}")`, { force: true });
  await page.evaluate(() => document.querySelector('.fw-signin')?.scrollIntoView());
  const file = path.join(shots, `signin-${theme}.png`);
  await page.screenshot({ path: file });
  const fits = await page.evaluate(() => {
    const form = document.querySelector('.fw-signin')!.getBoundingClientRect();
    return form.left >= 0 && form.right <= innerWidth;
  });
  expect(fits).toBe(true);
});

test('create an account, sign out, be refused a wrong password, sign in', async () => {
  const page = ctx.page;
  expect(await signedInEmail(page)).toBeNull();
  await signInWithEmail(page, account, 'Create Account');
  expect(await toastMatching(page, /^Signed in as /)).toBe(`Signed in as ${account.email}`);
  expect(await page.locator('.auth-panel').count()).toBe(0);

  await signOut(page);
  expect(await toastMatching(page, /^Signed out/)).toBe('Signed out (local capture still active)');
  // The form comes back to sign in, not in the mode the account was made with.
  expect(await page.locator('.fw-signin .tab-btn.active').innerText()).toBe('Sign In');
  for (const theme of ['light', 'dark']) {
    await page.click(`.fw-theme-tabs .tab-btn:text-is("${theme}")`, { force: true });
    await page.evaluate(() => document.querySelector('.fw-signin')?.scrollIntoView());
    await page.screenshot({ path: path.join(shots, `signin-after-sign-out-${theme}.png`) });
  }

  await submitEmailForm(page, { ...account, password: 'not-the-password' }, 'Sign In');
  expect(await page.locator('.fw-signin-error').innerText()).toBe('Invalid email or password');
  await page.screenshot({ path: path.join(shots, 'signin-refused.png') });
  await signInWithEmail(page, account);
  expect(await signedInEmail(page)).toBe(account.email);
  await signOut(page);
});

test('sign in with the browser: the opened page hands the app a code it redeems', async () => {
  const page = ctx.page;
  const web = { email: `web.${process.pid}@example.test`, password: 'web-password' };
  await serviceAuthenticate(service.baseUrl, 'signup', web.email, web.password);
  await openSettings(page);
  await page.click('.fw-google-btn', { force: true });

  const signInPage = await browser.page(`${service.baseUrl}/desktop/auth?`);
  const opened = new URL(signInPage.url());
  expect([...opened.searchParams.keys()]).toEqual(['port', 'state', 'provider', 'code_challenge']);
  expect(opened.searchParams.get('state')).toMatch(/^[0-9a-f]{48}$/);
  expect(opened.searchParams.get('provider')).toBe('google');
  expect(opened.searchParams.get('code_challenge')).toMatch(/^[A-Za-z0-9_-]{43}$/);
  expect(await page.locator('.fw-google-btn').innerText()).toBe('Waiting for Google Sign-In...');
  expect(await page.locator('.fw-google-cancel').innerText()).toBe('Cancel');
  await page.screenshot({ path: path.join(shots, 'signin-waiting.png') });
  // The page hands the app a one-time code, never the tokens.
  const handedOver: string[] = [];
  signInPage.on('request', (request) => {
    if (request.url().includes('/callback')) handedOver.push(request.postData() ?? '');
  });

  await signInPage.fill('#fw-email', web.email);
  await signInPage.fill('#fw-password', web.password);
  await signInPage.click('#fw-submit');
  await signInPage.waitForSelector('#fw-status.fw-success');

  await waitFor(
    'the app to adopt the session',
    async () => (await signedInEmail(page)) === web.email,
  );
  expect(await toastMatching(page, /^Signed in with Google/)).toBe(
    `Signed in with Google as ${web.email}`,
  );
  expect(await page.locator('.auth-panel').count()).toBe(0);
  expect(browser.opened()).toHaveLength(1);
  const posted = handedOver.map((body) => Object.keys(JSON.parse(body) as object).sort());
  expect(posted).toEqual([['code', 'serverUrl', 'state']]);
});
