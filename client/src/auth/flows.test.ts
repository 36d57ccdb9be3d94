// The sign-in flows against the real stand-in service, with a fake host and an injected clock.
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { fetchCollections, refreshSession, setApiClock } from '../api';
import { createApp, type App } from '../app';
import { loadStoredSession, saveStoredSession, type StoredSession } from '../storage';
import {
  fakeHost,
  installFreshStores,
  manualTimers,
  requestCount,
  serviceUrl,
  signUp,
  startHttpFixture,
  TEST_PASSWORD,
  uniqueEmail,
  type FakeHost,
  type HttpFixture,
  type ManualTimers,
} from '../test-support';
import { BROWSER_SIGN_IN_MS, createAuth, SYNC_AFTER_SIGN_IN_MS, type AuthArea } from '.';

let host: FakeHost;
let timers: ManualTimers;
let app: App;
let auth: AuthArea;
let syncNow: ReturnType<typeof vi.fn>;
let lockVault: ReturnType<typeof vi.fn>;
let stop: () => void;
let fixture: HttpFixture | null = null;

function begin(emailServerUrl = serviceUrl()) {
  auth = createAuth(app, {
    syncNow: syncNow as unknown as () => Promise<void>,
    lockVaultForSignOut: lockVault as unknown as () => void,
    emailServerUrl,
  });
}

beforeEach(async () => {
  installFreshStores();
  host = fakeHost();
  timers = manualTimers();
  app = createApp({ host, timers });
  app.config.change({ serverUrl: serviceUrl() });
  app.frame.openSettings();
  syncNow = vi.fn(() => Promise.resolve());
  lockVault = vi.fn();
  begin();
  stop = await auth.start();
});

afterEach(async () => {
  stop();
  await fixture?.close();
  fixture = null;
});

const form = () => auth.form.get();
const frame = () => app.frame.state.get();

function fill(email: string, password: string, mode: 'signin' | 'signup') {
  auth.setMode(mode);
  auth.setEmail(email);
  auth.setPassword(password);
}

describe('email sign-in', () => {
  test('sign-up, then sign-in, each adopt the session and sync 80 ms later', async () => {
    const email = uniqueEmail();
    for (const mode of ['signup', 'signin'] as const) {
      syncNow.mockClear();
      app.frame.openSettings();
      fill(`  ${email} `, TEST_PASSWORD, mode);
      const submitted = auth.submitEmailAuth();
      expect(form()).toMatchObject({ emailBusy: true, error: null, message: null });
      await submitted;
      expect(form()).toMatchObject({ emailBusy: false, password: '', email: `  ${email} ` });
      expect(app.session.get()?.user.email).toBe(email);
      expect(await loadStoredSession()).toEqual(app.session.get());
      expect(app.config.get().serverUrl).toBe(serviceUrl());
      expect(frame()).toMatchObject({ screen: 'picker', toast: `Signed in as ${email}` });
      await timers.advance(SYNC_AFTER_SIGN_IN_MS - 1);
      expect(syncNow).not.toHaveBeenCalled();
      await timers.advance(1);
      expect(syncNow).toHaveBeenCalledWith({ withMessages: false });
    }
  });

  test('a refused sign-in shows the service’s error and keeps what was typed', async () => {
    const email = uniqueEmail();
    fill(email, 'wrong-password', 'signin');
    await auth.submitEmailAuth();
    expect(form()).toMatchObject({
      error: 'Invalid email or password',
      password: 'wrong-password',
    });
    expect(form().email).toBe(email);
    expect(app.session.get()).toBeNull();
    expect(frame().screen).toBe('settings');
  });

  test('an answer asking for confirmation is a message, and no session is stored', async () => {
    fixture = await startHttpFixture({
      'POST /api/extension/auth': { status: 200, body: '{"requiresEmailConfirmation":true}' },
    });
    begin(fixture.url);
    fill(uniqueEmail(), TEST_PASSWORD, 'signup');
    await auth.submitEmailAuth();
    expect(form()).toMatchObject({
      message: 'Check your email to confirm your account, then sign in.',
      error: null,
    });
    expect(await loadStoredSession()).toBeNull();
    expect(frame().screen).toBe('settings');
  });

  test('a session that was expired is cleared by the next sign-in', async () => {
    const session = await signUp();
    app.session.update(() => session);
    await auth.endExpiredSession();
    expect(frame()).toMatchObject({
      sessionExpired: true,
      toast: 'Cloud session expired — sign in again to sync to Dashboard',
    });
    fill(session.user.email, TEST_PASSWORD, 'signin');
    await auth.submitEmailAuth();
    expect(frame().sessionExpired).toBe(false);
  });
});

describe('browser sign-in', () => {
  const origin = () => serviceUrl();
  const WAITING = 'Complete Google Sign-In in your browser — Ferrowyn will connect automatically.';

  async function started(): Promise<{ nonce: string; url: string; challenge: string }> {
    host.oauthPort = 45678;
    await auth.startBrowserSignIn();
    const listener = host.calls
      .filter((call) => call.command === 'start_desktop_oauth_listener')
      .at(-1);
    const [nonce, allowedOrigin] = listener?.args as [string, string];
    expect(nonce).toMatch(/^[0-9a-f]{48}$/);
    expect(allowedOrigin).toBe(origin());
    const opened = host.calls.filter((call) => call.command === 'open_desktop_oauth_page').at(-1);
    const url = opened?.args[0] as string;
    const challenge = new URL(url).searchParams.get('code_challenge') ?? '';
    expect(challenge).toMatch(/^[A-Za-z0-9_-]{43}$/);
    return { nonce, url, challenge };
  }

  const stops = () =>
    host.calls.filter((call) => call.command === 'stop_desktop_oauth_listener').map((c) => c.args);

  // What the service's sign-in page does: sign the user in, then ask for a one-time code bound to
  // the challenge in its link.
  async function codeFor(challenge: string): Promise<{ code: string; page: StoredSession }> {
    const page = await signUp();
    const answer = await fetch(`${serviceUrl()}/api/desktop/code`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${page.accessToken}` },
      body: JSON.stringify({ code_challenge: challenge }),
    });
    const { code } = (await answer.json()) as { code: string };
    return { code, page };
  }

  // What an older sign-in page posts: the session itself.
  async function sessionPayload(state: string, extra: Record<string, unknown> = {}) {
    const session = await signUp();
    return {
      session,
      payload: {
        state,
        access_token: session.accessToken,
        refresh_token: session.refreshToken,
        expires_at: session.expiresAt,
        serverUrl: session.serverUrl,
        user: session.user,
        ...extra,
      },
    };
  }

  test('opens the page with port, nonce and challenge, and redeems its code for a session', async () => {
    const { nonce, url, challenge } = await started();
    expect(url).toBe(
      `${origin()}/desktop/auth?port=45678&state=${nonce}&provider=google&code_challenge=${challenge}`,
    );
    expect(form()).toMatchObject({ browserBusy: true, message: WAITING });

    const { code, page } = await codeFor(challenge);
    host.emit('desktop-oauth-callback', { state: 'another-attempt', code, serverUrl: origin() });
    await host.idle();
    expect(app.session.get()).toBeNull();

    host.emit('desktop-oauth-callback', { state: nonce, code, serverUrl: origin() });
    await vi.waitFor(() => expect(app.session.get()).not.toBeNull());
    const adopted = app.session.get();
    expect(adopted).toMatchObject({ serverUrl: origin(), user: { email: page.user.email } });
    // A session of the app's own, not the page's.
    expect(adopted?.accessToken).not.toBe(page.accessToken);
    expect(await loadStoredSession()).toEqual(adopted);
    expect(form()).toMatchObject({ browserBusy: false, message: null, error: null });
    expect(frame()).toMatchObject({
      screen: 'picker',
      toast: `Signed in with Google as ${page.user.email}`,
    });
    expect(stops()).toEqual([[45678]]);
    await timers.advance(BROWSER_SIGN_IN_MS);
    expect(form().error).toBeNull();
    expect(syncNow).toHaveBeenCalledTimes(1);
  });

  test('a code the service refuses ends the wait with its reason', async () => {
    const { nonce } = await started();
    host.emit('desktop-oauth-callback', { state: nonce, code: 'made-up', serverUrl: origin() });
    await vi.waitFor(() => expect(form().browserBusy).toBe(false));
    expect(form()).toMatchObject({
      message: null,
      error: 'Google Sign-In failed: Unknown sign-in code',
    });
    expect(app.session.get()).toBeNull();
    expect(await loadStoredSession()).not.toEqual(expect.objectContaining({ serverUrl: origin() }));
  });

  test('an older page’s session payload is still taken', async () => {
    const { nonce } = await started();
    const { payload, session } = await sessionPayload(nonce);
    host.emit('desktop-oauth-callback', payload);
    await vi.waitFor(() => expect(app.session.get()).not.toBeNull());
    expect(await loadStoredSession()).toEqual(session);
    expect(frame().toast).toBe(`Signed in with Google as ${session.user.email}`);
  });

  test('a sign-in from another service is refused and nothing is sent there', async () => {
    const elsewhere = await startHttpFixture({});
    fixture = elsewhere;
    const refusal = `Google Sign-In refused: the sign-in came from ${elsewhere.url}, not from ${origin()}, the service this app uses.`;
    const { nonce } = await started();
    host.emit('desktop-oauth-callback', { state: nonce, code: 'c-1', serverUrl: elsewhere.url });
    await host.idle();
    expect(form()).toMatchObject({ browserBusy: false, message: null, error: refusal });
    // An older page's payload naming it, with no sign-in waiting, fares no better.
    const { payload } = await sessionPayload('', { serverUrl: `${elsewhere.url}/` });
    host.emit('desktop-oauth-callback', payload);
    await host.idle();
    expect(form().error).toBe(refusal);
    expect(app.session.get()).toBeNull();
    expect(app.config.get().serverUrl).toBe(origin());
    expect(elsewhere.requests).toEqual([]);
  });

  test('Cancel ends the wait and closes the listener; what comes later is ignored', async () => {
    const { nonce, challenge } = await started();
    auth.cancelBrowserSignIn();
    expect(form()).toMatchObject({ browserBusy: false, message: null, error: null });
    expect(stops()).toEqual([[45678]]);
    const { code } = await codeFor(challenge);
    host.emit('desktop-oauth-callback', { state: nonce, code, serverUrl: origin() });
    await host.idle();
    await timers.advance(BROWSER_SIGN_IN_MS);
    expect(app.session.get()).toBeNull();
    expect(form().error).toBeNull();
  });

  test('a browser that cannot be opened ends the wait and says so', async () => {
    host.failures.set(
      'open_desktop_oauth_page',
      'Failed to open the browser: no program to open web pages was found',
    );
    await auth.startBrowserSignIn();
    expect(form()).toMatchObject({
      browserBusy: false,
      error:
        'Could not open your browser for Google Sign-In: no program to open web pages was found.',
    });
    expect(stops()).toHaveLength(1);

    host.failures.delete('open_desktop_oauth_page');
    const { url } = await started();
    // The opener of an earlier attempt is not this one's.
    host.emit('desktop-oauth-browser-failed', {
      url: `${url}x`,
      error: 'no web browser was found',
    });
    expect(form()).toMatchObject({ browserBusy: true, message: WAITING });
    host.emit('desktop-oauth-browser-failed', { url, error: 'no web browser was found' });
    expect(form()).toMatchObject({
      browserBusy: false,
      message: null,
      error: 'Could not open your browser for Google Sign-In: no web browser was found.',
    });
    expect(stops()).toHaveLength(2);
  });

  test('times out after 180 s when nothing comes back', async () => {
    await started();
    await timers.advance(BROWSER_SIGN_IN_MS - 1);
    expect(form().browserBusy).toBe(true);
    await timers.advance(1);
    expect(form()).toMatchObject({
      browserBusy: false,
      message: null,
      error: 'Google Sign-In timed out. Click "Continue with Google" to try again.',
    });
  });

  test.each([
    { hostError: 'Failed to start local sign-in listener: Address in use', shown: null },
    { hostError: '', shown: 'Could not start Google Sign-In.' },
  ])('a listener that does not start: $hostError', async ({ hostError, shown }) => {
    host.failures.set('start_desktop_oauth_listener', hostError);
    await auth.startBrowserSignIn();
    expect(form()).toMatchObject({ browserBusy: false, error: shown ?? hostError });
    expect(host.commandNames()).not.toContain('open_desktop_oauth_page');
    await timers.advance(BROWSER_SIGN_IN_MS);
    expect(form().error).toBe(shown ?? hostError);
  });

  test('a session without a refresh token ends as expired when it nears its expiry', async () => {
    const { payload, session } = await sessionPayload('', { refresh_token: undefined });
    host.emit('desktop-oauth-callback', payload);
    await vi.waitFor(() => expect(app.session.get()).not.toBeNull());
    expect(app.session.get()?.refreshToken).toBe('');
    app.frame.state.update((state) => ({ ...state, collections: [{ id: 'c1', name: 'Work' }] }));
    const before = await requestCount('/api/extension/refresh');
    // 60 s before expiry a request refreshes first; there is nothing to refresh with.
    setApiClock(() => ((session.expiresAt ?? 0) - 60) * 1000);
    await fetchCollections(session);
    await vi.waitFor(() => expect(frame().sessionExpired).toBe(true));
    expect(await requestCount('/api/extension/refresh')).toBe(before);
    expect(app.session.get()).toBeNull();
    expect(await loadStoredSession()).toBeNull();
    expect(frame().collections).toEqual([{ id: 'c1', name: 'Work' }]);
    expect(lockVault).not.toHaveBeenCalled();
  });
});

describe('password reset and sign-out', () => {
  test.each([
    ['', `/login?mode=reset`],
    ['  ada@example.test ', `/login?mode=reset&email=ada%40example.test`],
  ])('the reset page for email %j', async (email, path) => {
    auth.setEmail(email);
    await auth.openPasswordReset();
    expect(host.calls.at(-1)).toEqual({ command: 'open_url', args: [serviceUrl() + path] });
  });

  test('sign-out locks the vault, forgets the session and the collections, keeps the clips', async () => {
    const session = await signUp();
    auth.setMode('signup');
    app.session.update(() => session);
    app.frame.state.update((state) => ({ ...state, collections: [{ id: 'c1', name: 'Work' }] }));
    const clips = app.clips.get();
    await auth.signOut();
    expect(lockVault).toHaveBeenCalledTimes(1);
    expect(app.session.get()).toBeNull();
    expect(await loadStoredSession()).toBeNull();
    expect(frame()).toMatchObject({
      collections: [],
      sessionExpired: false,
      toast: 'Signed out (local capture still active)',
    });
    expect(app.clips.get()).toBe(clips);
    // The form is back to sign in, whatever mode the account was made in.
    expect(form().mode).toBe('signin');
  });

  test('an expiry reported after sign-out changes nothing', async () => {
    await auth.endExpiredSession();
    expect(frame()).toMatchObject({ sessionExpired: false, toast: null });
  });

  test('a refresh token spent elsewhere ends the session through the expiry handler', async () => {
    const session = await signUp();
    app.session.update(() => session);
    await refreshSession(session);
    // The stored token is refused, and the refresh token it would be renewed with was spent.
    await saveStoredSession({ ...session, accessToken: 'rejected' });
    await fetchCollections(session);
    await vi.waitFor(() => expect(frame().sessionExpired).toBe(true));
    expect(app.session.get()).toBeNull();
  });
});
