// The sign-in flows' pure rules: the state nonce, the callback checks and session, the page addresses.
import { describe, expect, test } from 'vitest';
import { DEFAULT_SERVER_URL } from '../storage';
import { acceptsCallback, sessionFromCallback } from './callback';
import { makeStateNonce } from './nonce';
import { desktopAuthUrl, originOf, passwordResetUrl } from './urls';

describe('state nonce', () => {
  test('24 bytes as 48 lower-case hex digits, most significant nibble first', () => {
    const counting = (bytes: Uint8Array) => bytes.map((_, i) => (i === 0 ? 0x0a : i * 10));
    const nonce = makeStateNonce(counting);
    expect(nonce).toMatch(/^[0-9a-f]{48}$/);
    expect(nonce.slice(0, 6)).toBe('0a0a14');
    expect(makeStateNonce()).not.toBe(makeStateNonce());
  });
});

describe('callback', () => {
  const user = { id: 'u1', email: 'a@b.example', plan_tier: 'pro', max_history_items: 500 };
  const payload = {
    state: 'nonce-1',
    access_token: 'at',
    refresh_token: 'rt',
    expires_at: 1900000000,
    serverUrl: 'https://sync.example/',
    user,
  };

  test.each([
    { name: 'a full payload while its sign-in waits', change: {}, pending: 'nonce-1', ok: true },
    { name: 'another sign-in’s nonce', change: {}, pending: 'nonce-2', ok: false },
    { name: 'any state when no sign-in waits', change: { state: 'x' }, pending: null, ok: true },
    { name: 'an empty token', change: { access_token: '' }, pending: null, ok: false },
    { name: 'a token that is not text', change: { access_token: 5 }, pending: null, ok: false },
    { name: 'no email', change: { user: { id: 'u1' } }, pending: null, ok: false },
    { name: 'no user', change: { user: undefined }, pending: null, ok: false },
  ])('accepts $name: $ok', ({ change, pending, ok }) => {
    expect(acceptsCallback({ ...payload, ...change }, pending)).toBe(ok);
  });

  test('a full payload becomes the stored session with the server it names', () => {
    expect(sessionFromCallback(payload, 'https://config.example')).toEqual({
      serverUrl: 'https://sync.example',
      accessToken: 'at',
      refreshToken: 'rt',
      expiresAt: 1900000000,
      user,
    });
  });

  test('missing members take their defaults', () => {
    const sparse = { access_token: 'at', user: { email: 'a@b.example' } };
    expect(sessionFromCallback(sparse, 'config.example/')).toEqual({
      serverUrl: 'https://config.example',
      accessToken: 'at',
      refreshToken: '',
      expiresAt: undefined,
      user: { id: '', email: 'a@b.example', plan_tier: 'free', max_history_items: 200 },
    });
  });

  test.each([
    ['pro', 'pro'],
    ['Pro', 'free'],
    ['PRO', 'free'],
    [' pro', 'free'],
    ['enterprise', 'free'],
    [undefined, 'free'],
  ])('plan tier %j reads as %s', (tier, plan) => {
    const session = sessionFromCallback({ ...payload, user: { ...user, plan_tier: tier } }, '');
    expect(session.user.plan_tier).toBe(plan);
  });

  test.each([
    [undefined, 200],
    [0, 200],
    ['lots', 200],
    [null, 200],
    ['50', 50],
    [75, 75],
  ])('history items %j read as %d', (items, expected) => {
    const given = { ...payload, user: { ...user, max_history_items: items } };
    expect(sessionFromCallback(given, '').user.max_history_items).toBe(expected);
  });
});

describe('page addresses', () => {
  test('the desktop sign-in page gets port, state and provider in this order', () => {
    const origin = originOf('https://Sync.Example:8443/base/');
    expect(origin).toBe('https://sync.example:8443');
    expect(desktopAuthUrl(origin, 41234, 'ab12')).toBe(
      'https://sync.example:8443/desktop/auth?port=41234&state=ab12&provider=google',
    );
    expect(originOf('')).toBe(new URL(DEFAULT_SERVER_URL).origin);
  });

  test.each([
    ['', 'https://s.example/login?mode=reset'],
    ['   ', 'https://s.example/login?mode=reset'],
    [' ada+work@x.example ', 'https://s.example/login?mode=reset&email=ada%2Bwork%40x.example'],
  ])('the reset page for email %j', (email, url) => {
    expect(passwordResetUrl('s.example/', email)).toBe(url);
  });
});
