// The browser sign-in against another local user and against traps, in the real app with its own
// stand-in service: the other user (a throw-away system account) is turned away unanswered and
// cannot hold the listener up; a sign-in naming another service is refused; a code caught on a
// trap port, a replayed code and a wrong verifier are refused by the service; Cancel ends a
// wait; a browser that cannot be opened is said so.
import { chmodSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import {
  desktopSession,
  forgeCallback,
  holdConnections,
  installSigninBrowser,
  NO_CREDENTIAL_STORE,
  openSettings,
  recordEvents,
  recordedEvents,
  recordToasts,
  serviceAuthenticate,
  serviceEnv,
  signedInEmail,
  signOut,
  startCallbackStandIn,
  startService,
  throwawayUser,
  toastMatching,
  waitFor,
} from '../harness';

const asRoot = process.getuid?.() === 0;
const service = await startService();
const browser = installSigninBrowser();
const env = { ...serviceEnv(service), ...browser.env, ...NO_CREDENTIAL_STORE };
const ctx = desktopSession({ env });
const shots = process.env.FW_SCREENSHOT_DIR ?? mkdtempSync(path.join(tmpdir(), 'fw-e2e-signin-'));

// Records every request that reaches it: a service the app must never talk to.
const elsewhere = createServer((request, response) => {
  elsewhereRequests.push(`${request.method ?? ''} ${request.url ?? ''}`);
  response.writeHead(404).end();
});
const elsewhereRequests: string[] = [];
elsewhere.listen(0, '127.0.0.1');
const elsewhereUrl = () => `http://127.0.0.1:${(elsewhere.address() as AddressInfo).port}`;

beforeAll(async () => {
  await recordToasts(ctx.page);
  await recordEvents(ctx.page, ['desktop-oauth-callback']);
});

afterAll(async () => {
  elsewhere.close();
  if (!process.env.FW_SCREENSHOT_DIR) rmSync(shots, { recursive: true, force: true });
  await browser.close();
  await service.stop();
});

interface Attempt {
  url: URL;
  port: number;
  state: string;
}

// Clicks "Continue with Google" and answers the attempt the app opened the browser at.
async function startAttempt(page: Page): Promise<Attempt> {
  const before = browser.opened().length;
  await openSettings(page);
  await page.click('.fw-google-btn', { force: true });
  const opened = await waitFor('the browser to be opened', () => browser.opened()[before] ?? null);
  const url = new URL(opened);
  return { url, port: Number(url.searchParams.get('port')), state: url.searchParams.get('state')! };
}

async function formError(page: Page): Promise<string> {
  return waitFor('the form’s error line', async () => {
    const [line] = await page.locator('.fw-signin-error').allInnerTexts();
    return line ?? null;
  });
}

async function listening(port: number): Promise<boolean> {
  return fetch(`http://127.0.0.1:${port}/`, { method: 'OPTIONS' }).then(
    () => true,
    () => false,
  );
}

async function setTheme(page: Page, theme: 'light' | 'dark'): Promise<void> {
  await page.click(`.fw-theme-tabs .tab-btn:text-is("${theme}")`, { force: true });
  await page.evaluate(() => document.querySelector('.fw-signin')?.scrollIntoView());
}

async function signInOnPage(page: Page, account: { email: string; password: string }) {
  await page.fill('#fw-email', account.email);
  await page.fill('#fw-password', account.password);
  await page.click('#fw-submit');
  await page.waitForSelector('#fw-status.fw-success, #fw-status.fw-error');
  return page.locator('#fw-status').innerText();
}

async function redeem(code: unknown, verifier: string) {
  const answer = await fetch(`${service.baseUrl}/api/desktop/token`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ code, code_verifier: verifier }),
  });
  return { status: answer.status, error: ((await answer.json()) as { error?: string }).error };
}

const web = { email: `browser.${process.pid}@example.test`, password: 'browser-password' };
const guessedVerifier = 'x'.repeat(43);

describe('the browser sign-in', () => {
  beforeAll(() => serviceAuthenticate(service.baseUrl, 'signup', web.email, web.password));

  test('a sign-in naming another service is refused, and nothing is sent there', async () => {
    const page = ctx.page;
    const attempt = await startAttempt(page);
    // A process of this user posts a whole session that names another service.
    const session = await serviceAuthenticate(service.baseUrl, 'signin', web.email, web.password);
    const posted = await fetch(`http://127.0.0.1:${attempt.port}/callback`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ state: attempt.state, ...session, serverUrl: elsewhereUrl() }),
    });
    expect(posted.status).toBe(200);
    expect(await formError(page)).toBe(
      `Google Sign-In refused: the sign-in came from ${elsewhereUrl()}, not from ${service.baseUrl}, the service this app uses.`,
    );
    expect(await page.isDisabled('.fw-google-btn')).toBe(false);
    expect(await signedInEmail(page)).toBeNull();
  });

  test('a code caught on a trap port is useless; Cancel ends the wait and its listener', async () => {
    const page = ctx.page;
    const attempt = await startAttempt(page);
    const trap = await startCallbackStandIn(service.baseUrl, attempt.state);
    try {
      // The link the app opened, with the port changed to the trap's.
      const signInPage = await browser.page(attempt.url.href);
      const trapped = new URL(attempt.url.href);
      trapped.searchParams.set('port', String(trap.port));
      await signInPage.goto(trapped.href);
      expect(await signInOnPage(signInPage, web)).toContain('received the sign-in');
      expect(trap.posts).toHaveLength(1);
      const caught = trap.posts[0]!;
      expect(Object.keys(caught).sort()).toEqual(['code', 'serverUrl', 'state']);
      expect(await redeem(caught.code, guessedVerifier)).toEqual({
        status: 400,
        error: 'The code verifier does not match this sign-in code',
      });
    } finally {
      await trap.close();
    }

    // The app still waits, with Cancel beside the wait.
    expect(await page.locator('.fw-google-btn').innerText()).toBe('Waiting for Google Sign-In...');
    for (const theme of ['light', 'dark'] as const) {
      await setTheme(page, theme);
      await page.screenshot({ path: path.join(shots, `signin-waiting-cancel-${theme}.png`) });
    }
    await page.click('.fw-google-cancel', { force: true });
    await waitFor(
      'the wait to end',
      async () => (await page.locator('.fw-google-cancel').count()) === 0,
    );
    expect(await page.locator('.fw-google-btn').innerText()).toBe('Continue with Google');
    expect(await page.locator('.fw-signin-error, .fw-signin-message').count()).toBe(0);
    await waitFor('the listener to close', async () => !(await listening(attempt.port)));
    expect(await signedInEmail(page)).toBeNull();
  });

  test.skipIf(!asRoot)(
    'another user is turned away unanswered and cannot hold up a genuine sign-in',
    async () => {
      const page = ctx.page;
      const intruder = throwawayUser('ferrowyn-intruder');
      const attempt = await startAttempt(page);
      const signInPage = await browser.page(attempt.url.href);
      const handedOver: string[] = [];
      signInPage.on('request', (request) => {
        if (request.url().includes('/callback')) handedOver.push(request.postData() ?? '');
      });

      // Fifty idle connections and one trickling a byte a second, opened again whenever closed.
      const held = holdConnections(intruder, attempt.port, 50);
      await waitFor(
        'the listener to close the intruder’s connections',
        () => held.counts().closed > 51,
      );
      // The nonce is no secret from another user (it is in the browser's command line).
      const forged = await forgeCallback(intruder, attempt.port, {
        state: attempt.state,
        access_token: 'forged',
        refresh_token: 'forged',
        serverUrl: service.baseUrl,
        user: { id: 'intruder', email: 'intruder@example.test' },
      });
      expect(forged).toBe('');
      expect(await signedInEmail(page)).toBeNull();

      expect(await signInOnPage(signInPage, web)).toContain('received the sign-in');
      await waitFor('the app to sign in', async () => (await signedInEmail(page)) === web.email);
      expect(await toastMatching(page, /^Signed in with Google/)).toBe(
        `Signed in with Google as ${web.email}`,
      );
      const counts = await held.stop();
      expect(counts.bytes).toBe(0);
      expect(counts.closed).toBeGreaterThan(51);
      // The forged post never reached the page; the genuine one carried a code, not tokens.
      const events = await recordedEvents(page);
      expect(events.filter((event) => JSON.stringify(event.payload).includes('forged'))).toEqual(
        [],
      );
      expect(events.at(-1)?.payload).toMatchObject({
        state: attempt.state,
        code: expect.any(String),
      });

      // The code the page handed over was spent by the app: a replay is refused.
      expect(handedOver).toHaveLength(1);
      const { code } = JSON.parse(handedOver[0]!) as { code: string };
      expect(await redeem(code, guessedVerifier)).toEqual({
        status: 400,
        error: 'This sign-in code was already used',
      });
      await signOut(page);
    },
  );

  test('the other service was never asked anything', () => {
    expect(elsewhereRequests).toEqual([]);
  });
});

describe('without a browser', () => {
  test('a browser that cannot be opened is said so, and the form is ready again', async () => {
    const bin = mkdtempSync(path.join(tmpdir(), 'fw-e2e-no-browser-'));
    // xdg-open's answer when it finds no browser to start.
    const opener = path.join(bin, 'xdg-open');
    writeFileSync(
      opener,
      '#!/bin/sh\necho "xdg-open: no method available for opening $1" >&2\nexit 3\n',
    );
    chmodSync(opener, 0o755);
    try {
      await ctx.restart({
        env: { ...env, PATH: `${bin}:${process.env.PATH ?? ''}`, BROWSER: '' },
      });
      const page = ctx.page;
      await openSettings(page);
      await page.click('.fw-google-btn', { force: true });
      expect(await formError(page)).toBe(
        'Could not open your browser for Google Sign-In: no web browser was found.',
      );
      expect(await page.isDisabled('.fw-google-btn')).toBe(false);
      expect(await page.locator('.fw-google-cancel').count()).toBe(0);
      for (const theme of ['light', 'dark'] as const) {
        await setTheme(page, theme);
        await page.screenshot({ path: path.join(shots, `signin-no-browser-${theme}.png`) });
      }
    } finally {
      rmSync(bin, { recursive: true, force: true });
    }
  });
});
