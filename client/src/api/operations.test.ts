// The endpoint operations against the real stand-in service, and against a canned HTTP fixture
// for answers the service never gives.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  injectFault,
  requestCount,
  serviceUrl,
  signUp,
  startHttpFixture,
  TEST_PASSWORD,
  uniqueEmail,
  installFreshStores,
  type CannedReply,
  type HttpFixture,
} from '../test-support';
import { loadStoredSession, SESSION_KEY, sessionWritesDone, type StoredSession } from '../storage';
import {
  authenticate,
  authorizedRequest,
  createEncryptedSecret,
  deleteClip,
  encryptExistingClip,
  fetchClipCiphertext,
  fetchClips,
  fetchCollections,
  fetchRealtimeConfig,
  fetchVaultKeys,
  setClipPinned,
  syncClips,
} from '.';
import type { ClipUploadItem } from '../records';

function item(index: number): ClipUploadItem {
  const hash = index.toString(16).padStart(64, '0');
  return {
    content: `clip number ${index}`,
    content_hash: hash,
    source_domain: 'desktop:linux',
    copied_at: new Date(Date.UTC(2026, 0, 1, 0, 0, index)).toISOString(),
    clip_type: 'text',
    metadata: null,
    collection_id: null,
    tags: ['desktop'],
  };
}

// Ciphertext in the encrypted-secret form: hex IV of 12 bytes, hex sealed bytes.
function ciphertext(fill: string): string {
  return `enc:v2:${'0a'.repeat(12)}:${fill.repeat(24)}`;
}

function fixtureSession(url: string): StoredSession {
  return {
    serverUrl: url,
    accessToken: 'fixture-token',
    refreshToken: '',
    user: { id: 'u1', email: 'f@example.test', plan_tier: 'free', max_history_items: 200 },
  };
}

// Nothing listens on a port that was just released.
async function closedPortUrl(): Promise<string> {
  const fixture = await startHttpFixture({});
  await fixture.close();
  return fixture.url;
}

let fixture: HttpFixture | null = null;

async function withFixture(replies: Record<string, CannedReply>): Promise<StoredSession> {
  fixture = await startHttpFixture(replies);
  return fixtureSession(fixture.url);
}

beforeEach(() => {
  installFreshStores();
});

afterEach(async () => {
  vi.restoreAllMocks();
  await fixture?.close();
  fixture = null;
});

describe('syncClips', () => {
  it('uploads only the first 20 of 25 items and answers the stored clips', async () => {
    const session = await signUp();
    const items = Array.from({ length: 25 }, (_, i) => item(i));
    const outcome = await syncClips(session, items);
    expect(outcome.ok).toBe(true);
    if (!outcome.ok) return;
    expect(outcome.clips.map((clip) => clip.content_hash).sort()).toEqual(
      items.slice(0, 20).map((i) => i.content_hash),
    );
    expect(await fetchClips(session)).toHaveLength(20);
  });

  it('sends nothing for no items and reports success', async () => {
    const session = await signUp();
    const before = await requestCount('/api/clips/sync');
    expect(await syncClips(session, [])).toEqual({ ok: true, clips: [] });
    expect(await requestCount('/api/clips/sync')).toBe(before);
  });

  it('reports error statuses with the fixed text and network failures as status 0', async () => {
    const session = await withFixture({ 'POST /api/clips/sync': { status: 502, body: 'down' } });
    expect(await syncClips(session, [item(1)])).toEqual({
      ok: false,
      status: 502,
      error: 'Sync failed (HTTP 502)',
    });
    const unreachable = { ...session, serverUrl: await closedPortUrl() };
    const outcome = await syncClips(unreachable, [item(1)]);
    expect(outcome).toMatchObject({ ok: false, status: 0 });
    expect(outcome.ok || outcome.error.length > 0).toBe(true);
  });

  it('sends each upload item with its members in order', async () => {
    const session = await withFixture({ 'POST /api/clips/sync': { status: 200, body: '{}' } });
    expect(await syncClips(session, [item(7)])).toEqual({ ok: true, clips: [] });
    expect(fixture?.requests[0]?.body).toBe(JSON.stringify({ items: [item(7)] }));
  });
});

describe('clip list, pins and trash', () => {
  it('pins and trashes a synced clip, and answers false for an unknown id', async () => {
    const session = await signUp();
    const outcome = await syncClips(session, [item(1), item(2)]);
    if (!outcome.ok) throw new Error(outcome.error);
    const [first, second] = outcome.clips;
    if (!first || !second) throw new Error('the service stored fewer clips');

    expect(await setClipPinned(session, first.id, true)).toBe(true);
    expect(await deleteClip(session, second.id)).toBe(true);
    expect(await setClipPinned(session, 'no-such-clip', true)).toBe(false);
    const clips = await fetchClips(session);
    expect(clips.map((clip) => [clip.id, clip.is_pinned])).toEqual([[first.id, true]]);
  });

  it('fails clip loading with its status, and gives no collections on an error', async () => {
    const session = await signUp();
    await injectFault({ method: 'GET', path: '/api/clips', status: 503, count: 1 });
    await injectFault({ method: 'GET', path: '/api/collections', status: 500, count: 1 });
    await expect(fetchClips(session)).rejects.toThrow('Failed to load clips (503)');
    expect(await fetchCollections(session)).toEqual([]);
  });

  it('keeps an odd clip id inside its own path segment', async () => {
    const session = await withFixture({});
    expect(await setClipPinned(session, '../vault/keys?x', false)).toBe(false);
    expect(fixture?.requests[0]?.path).toBe('/api/clips/..%2Fvault%2Fkeys%3Fx');
  });
});

describe('request headers', () => {
  it('sends JSON on every request, lets callers add headers and always sets the bearer', async () => {
    const session = await withFixture({});
    await authorizedRequest(session, '/anything', {
      method: 'DELETE',
      headers: { 'content-type': 'text/plain', Authorization: 'Basic nope', 'X-Extra': 'kept' },
    });
    await authorizedRequest(session, '/plain');
    const [custom, plain] = fixture?.requests ?? [];
    expect(custom?.headers).toMatchObject({
      'content-type': 'text/plain',
      authorization: 'Bearer fixture-token',
      'x-extra': 'kept',
    });
    expect(plain?.headers['content-type']).toBe('application/json');
    expect(plain?.method).toBe('GET');
  });
});

describe('vault endpoints', () => {
  const keys = (body: string): Record<string, CannedReply> => ({
    'GET /api/vault/keys': { status: 200, body },
  });

  it.each([
    {
      answer: '{"vault_e2ee_enabled":1,"vault_kdf_iterations":"600k","vault_kdf_salt":"c2FsdA=="}',
      expected: {
        vault_e2ee_enabled: true,
        vault_kdf_salt: 'c2FsdA==',
        vault_kdf_iterations: 600000,
        vault_wrapped_key: null,
      },
    },
    {
      answer: '{"vault_kdf_iterations":0,"vault_wrapped_key":""}',
      expected: {
        vault_e2ee_enabled: false,
        vault_kdf_salt: null,
        vault_kdf_iterations: 600000,
        vault_wrapped_key: null,
      },
    },
    {
      answer:
        '{"vault_e2ee_enabled":true,"vault_kdf_iterations":1000,"vault_wrapped_key":"wrap:v1:x"}',
      expected: {
        vault_e2ee_enabled: true,
        vault_kdf_salt: null,
        vault_kdf_iterations: 1000,
        vault_wrapped_key: 'wrap:v1:x',
      },
    },
    { answer: 'not json', expected: null },
  ])('reads the key information $answer with defaults', async ({ answer, expected }) => {
    const session = await withFixture(keys(answer));
    expect(await fetchVaultKeys(session)).toEqual(expected);
  });

  it('gives no key information on an error status', async () => {
    const session = await signUp();
    await injectFault({ method: 'GET', path: '/api/vault/keys', status: 500, count: 1 });
    expect(await fetchVaultKeys(session)).toBeNull();
    expect(await fetchVaultKeys(session)).toMatchObject({ vault_e2ee_enabled: false });
  });

  it('saves an encrypted secret and fetches its ciphertext back', async () => {
    const session = await signUp();
    const saved = await createEncryptedSecret(session, {
      ciphertext: ciphertext('b1'),
      label: 'Deploy key',
      kind: 'github_token',
      sourceDomain: 'desktop:linux',
    });
    if (!saved.ok) throw new Error(saved.error);
    expect(saved.clip).toMatchObject({ is_secret: true, is_pinned: true });
    expect(await fetchClipCiphertext(session, saved.clip.id)).toEqual({
      ok: true,
      ciphertext: ciphertext('b1'),
      secret_label: 'Deploy key',
    });
  });

  it.each([
    {
      reply: { status: 200, body: '{"mode":"legacy"}' },
      error: 'Legacy pre-E2EE secret — re-save in Dashboard to encrypt locally.',
    },
    {
      reply: { status: 200, body: '{"mode":"e2ee"}' },
      error: 'Legacy pre-E2EE secret — re-save in Dashboard to encrypt locally.',
    },
    { reply: { status: 404, body: '' }, error: 'Unable to fetch encrypted secret (404)' },
    { reply: { status: 403, body: '{"error":"Not yours"}' }, error: 'Not yours' },
  ])('answers $reply.status $reply.body with "$error"', async ({ reply, error }) => {
    const session = await withFixture({ 'POST /api/clips/c1/decrypt': reply });
    expect(await fetchClipCiphertext(session, 'c1')).toEqual({ ok: false, error });
    expect(fixture?.requests[0]?.body).toBe('{}');
  });

  it('sends the secret bodies in their order and reports missing clips with the fixed texts', async () => {
    const session = await withFixture({
      'POST /api/clips': { status: 200, body: '{"success":true}' },
      'PATCH /api/clips/c1': { status: 500, body: '' },
    });
    const secret = { ciphertext: 'enc:v2:x', label: 'Card', kind: 'card' };
    expect(await createEncryptedSecret(session, secret)).toEqual({
      ok: false,
      error: 'Failed to save encrypted secret (HTTP 200)',
    });
    expect(await encryptExistingClip(session, 'c1', secret)).toEqual({
      ok: false,
      error: 'Failed to encrypt clip (HTTP 500)',
    });
    const [created, patched] = fixture?.requests ?? [];
    expect(created?.body).toBe(
      '{"content":"enc:v2:x","is_secret":true,"is_pinned":true,"secret_label":"Card",' +
        '"source_domain":null,"clip_type":"text","metadata":{"secretKind":"card"}}',
    );
    expect(patched?.body).toBe(
      '{"content":"enc:v2:x","is_secret":true,"secret_label":"Card","secret_kind":"card"}',
    );
  });

  it('turns an existing clip into a secret on the service', async () => {
    const session = await signUp();
    const outcome = await syncClips(session, [item(3)]);
    if (!outcome.ok || !outcome.clips[0]) throw new Error('sync failed');
    const saved = await encryptExistingClip(session, outcome.clips[0].id, {
      ciphertext: ciphertext('c2'),
      label: 'Token',
      kind: 'api_key',
    });
    expect(saved).toMatchObject({
      ok: true,
      clip: { is_secret: true, content: ciphertext('c2') },
    });
  });
});

describe('realtime configuration', () => {
  it('answers the address and key, and none when a field or the service is missing', async () => {
    const session = await signUp();
    const config = await fetchRealtimeConfig(session);
    expect(typeof config?.url).toBe('string');
    expect(typeof config?.anonKey).toBe('string');

    installFreshStores();
    const partial = await withFixture({
      'GET /api/realtime/config': { status: 200, body: '{"url":"ws://x"}' },
    });
    expect(await fetchRealtimeConfig(partial)).toBeNull();
    expect(await fetchRealtimeConfig({ ...partial, serverUrl: await closedPortUrl() })).toBeNull();
  });
});

describe('authenticate', () => {
  it('stops at the first candidate that answers with an error status', async () => {
    const email = uniqueEmail();
    await signUp(email);
    const spy = vi.spyOn(globalThis, 'fetch');
    const outcome = await authenticate('signin', email, 'wrong-password', serviceUrl());
    expect(outcome).toHaveProperty('error');
    expect(spy).toHaveBeenCalledTimes(1);
    expect(String(spy.mock.calls[0]?.[0])).toBe(`${serviceUrl()}/api/extension/auth`);
  });

  it('signs in, trimming the email, and stores the session sealed', async () => {
    const email = uniqueEmail();
    await signUp(email);
    const storage = installFreshStores();
    const outcome = await authenticate('signin', `  ${email} `, TEST_PASSWORD, `${serviceUrl()}/`);
    if (!('session' in outcome)) throw new Error(JSON.stringify(outcome));
    expect(outcome.session).toMatchObject({ serverUrl: serviceUrl(), user: { email } });
    expect(await loadStoredSession()).toEqual(outcome.session);
    await sessionWritesDone();
    const text = storage.getItem(SESSION_KEY) ?? '';
    expect(text).toContain(email);
    expect(text).not.toContain(outcome.session.accessToken);
    expect(text).not.toContain(outcome.session.refreshToken);
  });

  it.each([
    {
      reply: { status: 200, body: '{"requiresEmailConfirmation":true}' },
      outcome: { message: 'Check your email to confirm your account, then sign in.' },
    },
    {
      reply: { status: 200, body: '{"requiresEmailConfirmation":true,"message":"Look inside"}' },
      outcome: { message: 'Look inside' },
    },
    {
      reply: { status: 429, body: 'busy' },
      outcome: { error: 'Authentication failed (HTTP 429)' },
    },
  ])('answers $reply.body from the service as $outcome', async ({ reply, outcome }) => {
    await withFixture({ 'POST /api/extension/auth': reply });
    expect(await authenticate('signup', ' x@example.test ', ' pw ', fixture?.url)).toEqual(outcome);
    expect(fixture?.requests[0]?.body).toBe(
      '{"mode":"signup","email":"x@example.test","password":" pw "}',
    );
    expect(await loadStoredSession()).toBeNull();
  });
});
