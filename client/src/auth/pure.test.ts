// The sign-in flows' pure rules: the state nonce, the code verifier and its challenge, the
// callback checks and session, the page addresses.
import { describe, expect, test } from 'vitest';
import { DEFAULT_SERVER_URL } from '../storage';
import { callbackKind, sessionFromCallback } from './callback';
import { makeStateNonce } from './nonce';
import { codeChallenge, makeCodeVerifier } from './pkce';
import { desktopAuthUrl, originOf, passwordResetUrl, sameService } from './urls';

describe('state nonce', () => {
  test('24 bytes as 48 lower-case hex digits, most significant nibble first', () => {
    const counting = (bytes: Uint8Array) => bytes.map((_, i) => (i === 0 ? 0x0a : i * 10));
    const nonce = makeStateNonce(counting);
    expect(nonce).toMatch(/^[0-9a-f]{48}$/);
    expect(nonce.slice(0, 6)).toBe('0a0a14');
    expect(makeStateNonce()).not.toBe(makeStateNonce());
  });
});

describe('code verifier', () => {
  test('32 random bytes as 43 base64url characters, and the S256 challenge of RFC 7636', async () => {
    const verifier = makeCodeVerifier((bytes) => bytes.map((_, i) => i * 8 + 3));
    expect(verifier).toMatch(/^[A-Za-z0-9_-]{43}$/);
    expect(verifier.slice(0, 4)).toBe('AwsT');
    expect(makeCodeVerifier()).not.toBe(makeCodeVerifier());
    expect(await codeChallenge('dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk')).toBe(
      'E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM',
    );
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

  const code = { state: 'nonce-1', code: 'c-1', serverUrl: 'https://sync.example' };
  test.each([
    {
      name: 'a full payload while its sign-in waits',
      given: payload,
      pending: 'nonce-1',
      kind: 'session',
    },
    { name: 'another sign-in’s nonce', given: payload, pending: 'nonce-2', kind: null },
    {
      name: 'any state when no sign-in waits',
      given: { ...payload, state: 'x' },
      pending: null,
      kind: 'session',
    },
    { name: 'an empty token', given: { ...payload, access_token: '' }, pending: null, kind: null },
    {
      name: 'a token that is not text',
      given: { ...payload, access_token: 5 },
      pending: null,
      kind: null,
    },
    { name: 'no email', given: { ...payload, user: { id: 'u1' } }, pending: null, kind: null },
    { name: 'no user', given: { ...payload, user: undefined }, pending: null, kind: null },
    { name: 'a code for the waiting sign-in', given: code, pending: 'nonce-1', kind: 'code' },
    { name: 'a code for another sign-in', given: code, pending: 'nonce-2', kind: null },
    { name: 'a code with no verifier waiting', given: code, pending: null, kind: null },
    { name: 'an empty code', given: { ...code, code: '' }, pending: 'nonce-1', kind: null },
  ])('takes $name as $kind', ({ given, pending, kind }) => {
    expect(callbackKind(given, pending)).toBe(kind);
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
  test('the desktop sign-in page gets port, state, provider and challenge in this order', () => {
    const origin = originOf('https://Sync.Example:8443/base/');
    expect(origin).toBe('https://sync.example:8443');
    expect(desktopAuthUrl(origin, 41234, 'ab12', 'E9Mel-_')).toBe(
      'https://sync.example:8443/desktop/auth?port=41234&state=ab12&provider=google&code_challenge=E9Mel-_',
    );
    expect(originOf('')).toBe(new URL(DEFAULT_SERVER_URL).origin);
  });

  test.each([
    ['https://sync.example', 'https://sync.example/', true],
    ['https://Sync.Example:443', 'sync.example', true],
    ['http://127.0.0.1:3000', 'http://127.0.0.1:3000/base', true],
    ['http://127.0.0.1:3000', 'http://127.0.0.1:3001', false],
    ['http://sync.example', 'https://sync.example', false],
    ['https://sync.example.evil.test', 'https://sync.example', false],
    ['not a url at all', 'https://sync.example', false],
  ])('%s and %s are the same service: %s', (a, b, same) => {
    expect(sameService(a, b)).toBe(same);
  });

  test.each([
    ['', 'https://s.example/login?mode=reset'],
    ['   ', 'https://s.example/login?mode=reset'],
    [' ada+work@x.example ', 'https://s.example/login?mode=reset&email=ada%2Bwork%40x.example'],
  ])('the reset page for email %j', (email, url) => {
    expect(passwordResetUrl('s.example/', email)).toBe(url);
  });
});
