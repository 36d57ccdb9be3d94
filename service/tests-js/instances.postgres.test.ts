// Two service instances on one PostgreSQL database, as behind a load balancer: realtime crosses
// instances, a desktop sign-in code is spent once whichever instance redeems it, concurrent
// syncs of the same content store it once, a crashed instance loses no acknowledged clip, and a
// database restart is survived.
import { createHash, randomBytes } from 'node:crypto';

import type { RealtimeClient } from '@supabase/realtime-js';
import { afterAll, afterEach, beforeAll, beforeEach, expect, it } from 'vitest';

import {
  type Cluster,
  createDatabase,
  dropDatabase,
  queryDatabase,
  restartCluster,
  type SharedDatabase,
  startCluster,
  stopCluster,
} from './postgres';
import { type Change, changeQueue, connectRealtime, item, subscribe } from './realtime-client';
import {
  authenticate,
  callApi,
  runServiceAdmin,
  startService,
  type RunningService,
  type Session,
} from './service-process';

// A cluster of this file's own: restarting it must not break the other files' services.
let cluster: Cluster;
let database: SharedDatabase;
let a: RunningService;
let b: RunningService;
const clients: RealtimeClient[] = [];

beforeAll(() => {
  cluster = startCluster();
});

afterAll(() => stopCluster(cluster));

beforeEach(async () => {
  database = createDatabase(cluster);
  [a, b] = await Promise.all([startService([], { database }), startService([], { database })]);
});

afterEach(async () => {
  for (const client of clients.splice(0)) client.disconnect();
  await Promise.all([a.stop(), b.stop()]);
  dropDatabase(database);
});

type Clip = Record<string, unknown>;

async function sync(service: RunningService, session: Session, items: unknown[]) {
  return callApi(service.baseUrl, 'POST', '/api/clips/sync', { items }, session.access_token);
}

async function listed(service: RunningService, session: Session): Promise<Clip[]> {
  const reply = await callApi(
    service.baseUrl,
    'GET',
    '/api/clips',
    undefined,
    session.access_token,
  );
  expect(reply.status).toBe(200);
  return reply.json.clips as Clip[];
}

// A subscriber on `service` to the user's clips, with a queue of what it receives; `closed`
// resolves when the service closes the channel.
async function subscriber(service: RunningService, session: Session) {
  const queue = changeQueue();
  const client = await connectRealtime(service.baseUrl, session.access_token);
  clients.push(client);
  let onClosed = () => {};
  const closed = new Promise<void>((resolve) => (onClosed = resolve));
  const { status } = await subscribe(
    client,
    `desktop-clips-realtime-${session.user.id}-${clients.length}`,
    `user_id=eq.${session.user.id}`,
    (change: Change) => queue.push(change),
    (next) => {
      if (next === 'CLOSED') onClosed();
    },
  );
  expect(status).toBe('SUBSCRIBED');
  return Object.assign(queue, { closed });
}

function refresh(service: RunningService, token: string) {
  return callApi(service.baseUrl, 'POST', '/api/extension/refresh', { refresh_token: token });
}

// Resolves once `text` is in the service's log; the test's own time-out bounds the wait.
async function logged(service: RunningService, text: string): Promise<void> {
  while (!service.log().includes(text)) await new Promise((resolve) => setTimeout(resolve, 20));
}

// Writers that sync new clips one after another, four through each service, until stopped;
// what a service answered 200 for is acknowledged. A writer whose service is gone stops: what
// it never answered was never promised.
function loadOn(services: RunningService[], session: Session) {
  const acknowledged = new Set<string>();
  let stopped = false;
  const writer = async (service: RunningService, name: string) => {
    for (let n = 0; !stopped; n += 1) {
      const hash = `${name}-${n}`;
      const reply = await sync(service, session, [item(hash, hash)]).catch(() => undefined);
      if (!reply) return;
      if (reply.status === 200) acknowledged.add(hash);
    }
  };
  const writers = [0, 1, 2, 3].flatMap((w) =>
    services.map((service, s) => writer(service, `s${s}w${w}`)),
  );
  return {
    acknowledged,
    // Resolves once `more` further clips have been acknowledged.
    async more(count: number): Promise<void> {
      const target = acknowledged.size + count;
      while (acknowledged.size < target) await new Promise((resolve) => setTimeout(resolve, 10));
    },
    async stop(): Promise<void> {
      stopped = true;
      await Promise.all(writers);
    },
  };
}

// The acknowledged hashes missing from the database.
function lost(acknowledged: Set<string>): string[] {
  const stored = new Set(queryDatabase(database, 'SELECT content_hash FROM clips'));
  return [...acknowledged].filter((hash) => !stored.has(hash));
}

it('delivers clips synced through one instance to subscribers of both, once each', async () => {
  const ada = await authenticate(a.baseUrl, 'signup', 'ada@example.com');
  const bob = await authenticate(b.baseUrl, 'signup', 'bob@example.com');
  const onA = await subscriber(a, ada);
  const onB = await subscriber(b, ada);

  // Bob's clip goes first, in the same moment; Ada's subscribers must not see it.
  const [, synced] = await Promise.all([
    sync(b, bob, [item('bob', 'hb')]),
    sync(a, ada, [item('through a', 'ha'), item('second', 'h2'), item('third', 'h3')]),
  ]);
  expect(synced.status).toBe(200);
  const clips = synced.json.clips as Clip[];
  const id = clips[0]!.id;
  for (const queue of [onA, onB]) {
    for (const clip of clips) {
      const change = await queue.next();
      expect(change.eventType).toBe('INSERT');
      expect(change.new).toMatchObject({
        id: clip.id,
        content: clip.content,
        user_id: ada.user.id,
      });
    }
  }

  // A pin through b reaches a's subscriber; a marker written after it arrives next, so
  // nothing was delivered twice in between.
  const pin = await callApi(
    b.baseUrl,
    'PATCH',
    `/api/clips/${String(id)}`,
    { is_pinned: true },
    ada.access_token,
  );
  expect(pin.status).toBe(200);
  await sync(b, ada, [item('marker', 'hm')]);
  for (const queue of [onA, onB]) {
    expect((await queue.next()).new).toMatchObject({ id, is_pinned: true });
    expect((await queue.next()).new).toMatchObject({ content: 'marker' });
    expect(queue.pending()).toBe(0);
  }
});

it('redeems a desktop sign-in code made on one instance on the other, once', async () => {
  const page = await authenticate(a.baseUrl, 'signup', 'code@example.com', 'code-password');
  const verifier = randomBytes(32).toString('base64url');
  const challenge = createHash('sha256').update(verifier).digest('base64url');
  const minted = await callApi(
    a.baseUrl,
    'POST',
    '/api/desktop/code',
    { code_challenge: challenge },
    page.access_token,
  );
  expect(minted.status).toBe(200);
  const redeem = (service: RunningService) =>
    callApi(service.baseUrl, 'POST', '/api/desktop/token', {
      code: minted.json.code,
      code_verifier: verifier,
    });
  const answers = await Promise.all([redeem(b), redeem(a), redeem(b), redeem(a)]);
  const sessions = answers.filter((answer) => answer.status === 200);
  expect(sessions).toHaveLength(1);
  expect(answers.filter((answer) => answer.status === 400)).toHaveLength(3);
  const token = sessions[0]!.json.access_token as string;
  for (const service of [a, b]) {
    expect((await callApi(service.baseUrl, 'GET', '/api/clips', undefined, token)).status).toBe(
      200,
    );
  }
});

it('stores one clip per content hash when 20 syncs race through both instances', async () => {
  const ada = await authenticate(a.baseUrl, 'signup', 'ada@example.com');
  const items = ['one', 'two', 'three', 'four', 'five'].map((text) => item(text, `h-${text}`));
  // Half of the uploads list the items backwards, so transactions meet in both orders.
  const replies = await Promise.all(
    Array.from({ length: 20 }, (_, i) =>
      sync(i % 2 ? b : a, ada, i % 4 < 2 ? items : [...items].reverse()),
    ),
  );
  const byHash = new Map<string, Set<unknown>>();
  for (const reply of replies) {
    expect(reply.status).toBe(200);
    for (const clip of reply.json.clips as Clip[]) {
      const ids = byHash.get(String(clip.content_hash)) ?? new Set();
      byHash.set(String(clip.content_hash), ids.add(clip.id));
    }
  }
  // Every answer names the same clip for a hash, and that clip is the only one stored.
  expect([...byHash.values()].map((ids) => ids.size)).toEqual([1, 1, 1, 1, 1]);
  const stored = await listed(b, ada);
  expect(stored).toHaveLength(5);
  expect(stored.map((clip) => clip.use_count)).toEqual([20, 20, 20, 20, 20]);
  for (const clip of stored) expect(byHash.get(String(clip.content_hash))).toContain(clip.id);
});

it('spends a refresh token once when 16 refreshes of it race through both instances', async () => {
  for (let round = 0; round < 3; round += 1) {
    const ada = await authenticate(a.baseUrl, 'signup', `race${round}@example.com`);
    const replies = await Promise.all(
      Array.from({ length: 16 }, (_, i) => refresh(i % 2 ? b : a, ada.refresh_token)),
    );
    const winners = replies.filter((reply) => reply.status === 200);
    expect(winners).toHaveLength(1);
    expect(replies.filter((reply) => reply.status === 401)).toHaveLength(15);
    // The losers' reuse revoked the sign-in, the winner's new tokens included.
    const won = winners[0]!.json as unknown as Session;
    expect(
      (await callApi(b.baseUrl, 'GET', '/api/clips', undefined, won.access_token)).status,
    ).toBe(401);
    expect((await refresh(a, won.refresh_token)).status).toBe(401);
  }
});

it('closes the channels of tokens revoked through one instance on both, at once', async () => {
  const ada = await authenticate(a.baseUrl, 'signup', 'ada@example.com');
  const laptop = await authenticate(b.baseUrl, 'signin', 'ada@example.com');
  const [stolenOnA, stolenOnB, laptopOnB] = [
    await subscriber(a, ada),
    await subscriber(b, ada),
    await subscriber(b, laptop),
  ];
  // A reuse of the refresh token on a ends that sign-in's channels on both instances.
  expect((await refresh(a, ada.refresh_token)).status).toBe(200);
  expect((await refresh(a, ada.refresh_token)).status).toBe(401);
  await Promise.all([stolenOnA.closed, stolenOnB.closed]);
  expect((await sync(a, laptop, [item('still live', 'h-live')])).status).toBe(200);
  expect((await laptopOnB.next()).new).toMatchObject({ content: 'still live' });
  expect(stolenOnA.pending() + stolenOnB.pending()).toBe(0);

  // A new password set by the admin ends every other sign-in, its channels too.
  const onA = await subscriber(a, laptop);
  await runServiceAdmin(database.args, ['user', 'password', 'ada@example.com'], 'a-new-pass-9\n');
  await Promise.all([onA.closed, laptopOnB.closed]);
  expect(
    (await callApi(a.baseUrl, 'GET', '/api/clips', undefined, laptop.access_token)).status,
  ).toBe(401);
});

it('loses no acknowledged clip when one instance is killed under load', async () => {
  const ada = await authenticate(a.baseUrl, 'signup', 'ada@example.com');
  const load = loadOn([a, b], ada);
  await load.more(40);
  await a.kill();
  await load.more(20);
  await load.stop();
  expect(lost(load.acknowledged)).toEqual([]);
});

it('survives a PostgreSQL restart under load: no acknowledged clip lost, realtime back, once', async () => {
  const ada = await authenticate(a.baseUrl, 'signup', 'ada@example.com');
  const inserts: unknown[] = [];
  const onB = await subscriber(b, ada);
  const load = loadOn([a, b], ada);
  await load.more(20);
  restartCluster(cluster);
  await logged(b, 'realtime relay: listening to PostgreSQL again');
  await load.more(20);
  await load.stop();
  expect(lost(load.acknowledged)).toEqual([]);
  for (const service of [a, b]) {
    expect(service.log()).toContain('lost the database connection');
    expect(service.log()).toContain('database connection re-established');
  }

  // A marker written now reaches the subscriber after everything before it, each clip's insert
  // at most once (those written while the relay was away are missing, never doubled).
  expect((await sync(a, ada, [item('marker', 'h-marker')])).status).toBe(200);
  for (let change = await onB.next(); change.new.content !== 'marker'; change = await onB.next()) {
    inserts.push(change.new.id);
  }
  expect(new Set(inserts).size).toBe(inserts.length);
  expect(inserts.length).toBeGreaterThan(0);
  expect(onB.pending()).toBe(0);
});
