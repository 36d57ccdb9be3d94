// The sign-in flows against the real stand-in service, with a fake host and an injected clock.
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { fetchCollections, refreshSession, setApiClock } from '../api';
import { createApp, type App } from '../app';
import { loadStoredSession, saveStoredSession } from '../storage';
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

  async function started(): Promise<{ nonce: string }> {
    host.oauthPort = 45678;
    await auth.startBrowserSignIn();
    const listener = host.calls.find((call) => call.command === 'start_desktop_oauth_listener');
    const [nonce, allowedOrigin] = listener?.args as [string, string];
    expect(nonce).toMatch(/^[0-9a-f]{48}$/);
    expect(allowedOrigin).toBe(origin());
    return { nonce };
  }

  async function callbackFor(state: string, extra: Record<string, unknown> = {}) {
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

  test('opens the page with port and nonce, waits, and adopts the posted session', async () => {
    const { nonce } = await started();
    expect(host.calls.find((call) => call.command === 'open_url')?.args).toEqual([
      `${origin()}/desktop/auth?port=45678&state=${nonce}&provider=google`,
    ]);
    expect(form()).toMatchObject({
      browserBusy: true,
      message: 'Complete Google Sign-In in your browser — Ferrowyn will connect automatically.',
    });

    const { payload, session } = await callbackFor('another-attempt');
    host.emit('desktop-oauth-callback', payload);
    await timers.advance(0);
    expect(app.session.get()).toBeNull();

    host.emit('desktop-oauth-callback', { ...payload, state: nonce });
    await vi.waitFor(() => expect(app.session.get()).not.toBeNull());
    expect(await loadStoredSession()).toEqual(session);
    expect(form()).toMatchObject({ browserBusy: false, message: null, error: null });
    expect(frame()).toMatchObject({
      screen: 'picker',
      toast: `Signed in with Google as ${session.user.email}`,
    });
    await timers.advance(BROWSER_SIGN_IN_MS);
    expect(form().error).toBeNull();
    expect(syncNow).toHaveBeenCalledTimes(1);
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
    expect(host.commandNames()).not.toContain('open_url');
    await timers.advance(BROWSER_SIGN_IN_MS);
    expect(form().error).toBe(shown ?? hostError);
  });

  test('a session without a refresh token ends as expired when it nears its expiry', async () => {
    const { payload, session } = await callbackFor('', { refresh_token: undefined });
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
