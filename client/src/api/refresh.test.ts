// Token refresh and the authorised request's retries against the real stand-in service.
import { beforeEach, describe, expect, it, vi, type Mock } from 'vitest';
import {
  injectFault,
  requestCount,
  secondsBefore,
  signUp,
  startHttpFixture,
  installFreshStores,
} from '../test-support';
import {
  loadStoredSession,
  saveStoredSession,
  SESSION_KEY,
  sessionWritesDone,
  type StoredSession,
} from '../storage';
import {
  authorizedRequest,
  refreshSession,
  setSessionExpiredHandler,
  type RefreshOutcome,
} from '.';

const REFRESH = '/api/extension/refresh';
const COLLECTIONS = '/api/collections';

let expired: Mock<() => void>;

beforeEach(() => {
  installFreshStores();
  expired = vi.fn<() => void>();
  setSessionExpiredHandler(expired);
});

// Runs `action` and answers how many more requests reached `path` meanwhile.
async function countDuring(path: string, action: () => Promise<unknown>): Promise<number> {
  const before = await requestCount(path);
  await action();
  return (await requestCount(path)) - before;
}

function expiresAt(session: StoredSession): number {
  if (session.expiresAt === undefined) throw new Error('the service gave no expiry');
  return session.expiresAt;
}

describe('refresh ahead of expiry', () => {
  it.each([
    { left: 89, refreshes: 1, label: 'refreshes first' },
    { left: 90, refreshes: 0, label: 'does not refresh' },
  ])('with $left s left $label', async ({ left, refreshes }) => {
    const session = await signUp();
    secondsBefore(expiresAt(session), left);
    const changed = vi.fn();
    let status = 0;
    const sent = await countDuring(REFRESH, async () => {
      status = (await authorizedRequest(session, COLLECTIONS, {}, changed)).status;
    });
    expect(sent).toBe(refreshes);
    expect(status).toBe(200);
    expect(changed).toHaveBeenCalledTimes(refreshes);
    const stored = await loadStoredSession();
    expect(stored?.accessToken !== session.accessToken).toBe(refreshes === 1);
  });

  it('shares one refresh between two requests that meet an expiring token', async () => {
    const session = await signUp();
    secondsBefore(expiresAt(session), 10);
    const statuses: number[] = [];
    const sent = await countDuring(REFRESH, async () => {
      const answers = await Promise.all([
        authorizedRequest(session, COLLECTIONS),
        authorizedRequest(session, '/api/vault/keys'),
      ]);
      statuses.push(...answers.map((answer) => answer.status));
    });
    expect(sent).toBe(1);
    expect(statuses).toEqual([200, 200]);
  });

  it('keeps the session and sends the request with the old token when refresh answers 503', async () => {
    const session = await signUp();
    secondsBefore(expiresAt(session), 30);
    await injectFault({ method: 'POST', path: REFRESH, status: 503, count: 1 });
    const response = await authorizedRequest(session, COLLECTIONS);
    expect(response.status).toBe(200);
    expect(expired).not.toHaveBeenCalled();
    expect(await loadStoredSession()).toEqual(session);
  });
});

describe('freshness rule', () => {
  it.each([
    { left: 121, refreshes: 0, label: 'is taken without a request' },
    { left: 120, refreshes: 1, label: 'is refreshed again' },
  ])('a replaced token with $left s left $label', async ({ left, refreshes }) => {
    const stored = await signUp();
    const caller = { ...stored, accessToken: 'token-before-someone-else-refreshed' };
    secondsBefore(expiresAt(stored), left);
    let outcome: RefreshOutcome | undefined;
    const sent = await countDuring(REFRESH, async () => {
      outcome = await refreshSession(caller);
    });
    expect(sent).toBe(refreshes);
    expect(outcome?.expired).toBe(false);
    if (refreshes === 0) expect(outcome?.session).toEqual(stored);
    else expect(outcome?.session?.accessToken).not.toBe(stored.accessToken);
  });
});

describe('refresh outcomes', () => {
  it('reports 503 as no session, not expired', async () => {
    const session = await signUp();
    await injectFault({ method: 'POST', path: REFRESH, status: 503, count: 1 });
    expect(await refreshSession(session)).toEqual({ session: null, expired: false });
  });

  it('ends the session on a refused refresh token or when there is none', async () => {
    const session = await signUp();
    await saveStoredSession(null);
    const refused = await refreshSession({ ...session, refreshToken: 'not-a-token' });
    const none = await refreshSession({ ...session, refreshToken: '' });
    expect(refused).toEqual({ session: null, expired: true });
    expect(none).toEqual({ session: null, expired: true });
  });

  it('keeps the refresh token sent and the caller user when the answer lacks them', async () => {
    const fixture = await startHttpFixture({
      [`POST ${REFRESH}`]: {
        status: 200,
        body: '{"access_token":"fresh","expires_at":1900000000}',
      },
    });
    try {
      const user = { id: 'u9', email: 'kept@example.test', plan_tier: 'pro', max_history_items: 5 };
      const caller: StoredSession = {
        serverUrl: `${fixture.url}/`,
        accessToken: 'old',
        refreshToken: 'refresh-sent',
        expiresAt: 1,
        user,
      };
      const outcome = await refreshSession(caller);
      const renewed = {
        serverUrl: fixture.url,
        accessToken: 'fresh',
        refreshToken: 'refresh-sent',
        expiresAt: 1900000000,
        user,
      };
      expect(outcome).toEqual({ session: renewed, expired: false });
      expect(await loadStoredSession()).toEqual(renewed);
      const [request] = fixture.requests;
      expect(request?.body).toBe('{"refresh_token":"refresh-sent"}');
      expect(request?.headers.authorization).toBeUndefined();
      expect(request?.headers['content-type']).toBe('application/json');
    } finally {
      await fixture.close();
    }
  });
});

describe('401 answers', () => {
  it('returns a 401 unchanged without a refresh when the refresh token is empty', async () => {
    const session = { ...(await signUp()), accessToken: 'rejected', refreshToken: '' };
    await saveStoredSession(session);
    let status = 0;
    const sent = await countDuring(REFRESH, async () => {
      status = (await authorizedRequest(session, COLLECTIONS)).status;
    });
    expect([status, sent]).toEqual([401, 0]);
    expect(expired).not.toHaveBeenCalled();
  });

  it('sends the request again once after a successful refresh', async () => {
    const session = { ...(await signUp()), accessToken: 'rejected' };
    await saveStoredSession(session);
    const changed = vi.fn();
    let status = 0;
    const sent = await countDuring(COLLECTIONS, async () => {
      status = (await authorizedRequest(session, COLLECTIONS, {}, changed)).status;
    });
    expect([status, sent]).toEqual([200, 2]);
    expect(changed).toHaveBeenCalledTimes(1);
  });

  it('returns a second 401 without a third attempt', async () => {
    await signUp();
    const session = (await loadStoredSession()) as StoredSession;
    await injectFault({ method: 'GET', path: COLLECTIONS, status: 401, count: 2 });
    let status = 0;
    const sent = await countDuring(COLLECTIONS, async () => {
      status = (await authorizedRequest(session, COLLECTIONS)).status;
    });
    expect([status, sent]).toEqual([401, 2]);
  });

  it('runs the expiry handler when the refresh after a 401 is refused', async () => {
    const session = { ...(await signUp()), accessToken: 'rejected', refreshToken: 'unknown' };
    await saveStoredSession(session);
    expect((await authorizedRequest(session, COLLECTIONS)).status).toBe(401);
    expect(expired).toHaveBeenCalledTimes(1);
  });
});

describe('session record', () => {
  it('holds neither of the service tokens in clear', async () => {
    const storage = installFreshStores();
    const session = await signUp();
    await sessionWritesDone();
    const text = storage.getItem(SESSION_KEY) ?? '';
    expect(text).toContain(session.user.email);
    expect(text).not.toContain(session.accessToken);
    expect(text).not.toContain(session.refreshToken);
  });
});
