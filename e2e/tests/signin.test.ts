// The browser sign-in hand-off in the real app: the listener the page starts answers the
// preflight and the post, the session reaches the page and the hidden window comes back.
import { beforeAll, expect, test } from 'vitest';
import {
  NO_CREDENTIAL_STORE,
  desktopSession,
  findMainWindow,
  invoke,
  isMapped,
  recordEvents,
  recordedEvents,
  waitFor,
} from '../harness';

// Without a credential store: a keyring's unlock prompt would take the focus, and the picker
// hides when another window takes it.
const ctx = desktopSession({ display: { tray: false }, env: NO_CREDENTIAL_STORE });

beforeAll(async () => {
  await recordEvents(ctx.page, ['desktop-oauth-callback']);
});

const state = 'a3f09c1d2e4b5a6978c0d1e2f3a4b5c6d7e8f9a0b1c2d3e4';

test('a short nonce is refused before anything listens', async () => {
  expect(
    await invoke(ctx.page, 'start_desktop_oauth_listener', {
      expectedState: '  short nonce  ',
      allowedOrigin: 'https://ferrowyn.example',
    }),
  ).toEqual({ ok: false, error: 'Invalid OAuth state nonce' });
});

test('preflight, then the posted session reaches the page and shows the window', async () => {
  const started = await invoke(ctx.page, 'start_desktop_oauth_listener', {
    expectedState: state,
    allowedOrigin: 'https://ferrowyn.example',
  });
  expect(started.ok).toBe(true);
  const port = (started as { value: number }).value;
  expect(Number.isInteger(port) && port > 0 && port < 65536).toBe(true);
  await invoke(ctx.page, 'hide_window');
  const main = await findMainWindow(ctx.display);
  await waitFor('the window to hide', async () => !(await isMapped(ctx.display, main)));

  const preflight = await fetch(`http://127.0.0.1:${port}/callback`, {
    method: 'OPTIONS',
    headers: { Origin: 'https://ferrowyn.example', 'Access-Control-Request-Method': 'POST' },
  });
  expect(preflight.status).toBe(204);
  expect(preflight.headers.get('access-control-allow-origin')).toBe('https://ferrowyn.example');
  expect(preflight.headers.get('access-control-allow-private-network')).toBe('true');

  const session = {
    state,
    access_token: 'at-123',
    refresh_token: 'rt-456',
    expires_at: 1766003600,
    serverUrl: 'https://ferrowyn.example',
    user: { id: 'u1', email: 'a@b.example', plan_tier: 'free', max_history_items: 100 },
    extra: { kept: [1, 'two'] },
  };
  const wrong = await fetch(`http://127.0.0.1:${port}/callback`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ ...session, state: 'not-the-nonce' }),
  });
  expect(wrong.status).toBe(403);
  const posted = await fetch(`http://127.0.0.1:${port}/callback`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Origin: 'https://ferrowyn.example' },
    body: JSON.stringify(session),
  });
  expect(posted.status).toBe(200);
  expect(await posted.json()).toEqual({ success: true });

  const events = await waitFor('the callback event', async () => {
    const got = await recordedEvents(ctx.page);
    return got.length > 0 ? got : null;
  });
  expect(events).toEqual([{ event: 'desktop-oauth-callback', payload: session }]);
  await waitFor('the window to come back', () => isMapped(ctx.display, main));
  await expect(fetch(`http://127.0.0.1:${port}/callback`, { method: 'OPTIONS' })).rejects.toThrow();
});
