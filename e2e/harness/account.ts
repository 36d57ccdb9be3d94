// Signing in and out of the real app through its settings screen, and reading who is signed in.
import type { Page } from 'playwright-core';
import { waitFor } from './processes';

// For apps that sign in: with no session bus the session key comes from the key file at once,
// where a bus without a credential store would first keep the sign-in waiting for its time-out.
export const NO_CREDENTIAL_STORE = { DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/bus' };

export interface Account {
  email: string;
  password: string;
}

// Opens the settings screen unless it is shown.
export async function openSettings(page: Page): Promise<void> {
  if ((await page.locator('.auth-panel').count()) > 0) return;
  await page.click('button[aria-label="Account & Settings"]', { force: true });
  await waitFor('the settings screen', async () => (await page.locator('.auth-panel').count()) > 0);
}

// The email in the footer, or null while signed out.
export async function signedInEmail(page: Page): Promise<string | null> {
  // allInnerTexts does not wait: the footer may go between a count and a read.
  const [footer] = await page.locator('.fw-footer-user').allInnerTexts();
  return footer === undefined ? null : footer.replace(/^●\s*/, '');
}

// Fills the email form in the given mode and submits it; resolves once the form has answered
// (signed in, or an error or message line shown).
export async function submitEmailForm(
  page: Page,
  account: Account,
  mode: 'Sign In' | 'Create Account',
): Promise<void> {
  await openSettings(page);
  await page.click(`.fw-signin .tab-btn:text-is("${mode}")`, { force: true });
  await page.fill('#fw-signin-email', account.email, { force: true });
  await page.fill('#fw-signin-password', account.password, { force: true });
  await page.click('.fw-signin .btn-primary', { force: true });
  await waitFor('the sign-in form to answer', async () => {
    if ((await signedInEmail(page)) === account.email) return true;
    return (await page.locator('.fw-signin-error, .fw-signin-message').count()) > 0;
  });
}

export async function signInWithEmail(
  page: Page,
  account: Account,
  mode: 'Sign In' | 'Create Account' = 'Sign In',
): Promise<void> {
  await submitEmailForm(page, account, mode);
  const email = await signedInEmail(page);
  if (email !== account.email) {
    const line = await page.locator('.fw-signin-error, .fw-signin-message').allInnerTexts();
    throw new Error(`not signed in as ${account.email}: ${line.join(' ')}`);
  }
}

export async function signOut(page: Page): Promise<void> {
  await openSettings(page);
  await page.click('.fw-account button:has-text("Sign out")', { force: true });
  await waitFor('the sign-out', async () => (await signedInEmail(page)) === null);
}

declare global {
  interface Window {
    __fwToasts?: string[];
  }
}

// Records every toast text the page shows from now on (a toast lasts 2 s; polling could miss it).
export async function recordToasts(page: Page): Promise<void> {
  await page.evaluate(() => {
    if (window.__fwToasts) return;
    const seen: string[] = [];
    window.__fwToasts = seen;
    new MutationObserver(() => {
      for (const banner of document.querySelectorAll('.toast-banner')) {
        const text = banner.textContent ?? '';
        if (seen.at(-1) !== text) seen.push(text);
      }
    }).observe(document.body, { childList: true, subtree: true, characterData: true });
  });
}

// The first recorded toast that `matches`, once there is one.
export async function toastMatching(page: Page, matches: RegExp): Promise<string> {
  return waitFor(`a toast matching ${matches}`, async () => {
    const texts = await page.evaluate(() => window.__fwToasts ?? []);
    return texts.find((text) => matches.test(text)) ?? null;
  });
}
