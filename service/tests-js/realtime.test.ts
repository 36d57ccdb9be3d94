// Live changes through the real npm realtime client: a second session's writes arrive, another
// user's never do, and a join naming someone else is refused.
import type { RealtimeClient } from '@supabase/realtime-js';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { changeQueue, connectRealtime, item, subscribe } from './realtime-client';
import { authenticate, callApi, startService, type RunningService } from './service-process';

let service: RunningService;
const clients: RealtimeClient[] = [];

beforeAll(async () => {
  service = await startService();
});

afterAll(async () => {
  for (const client of clients) client.disconnect();
  await service.stop();
});

async function realtimeFor(
  token: string,
  heartbeat?: { intervalMs: number; onStatus: (status: string) => void },
): Promise<RealtimeClient> {
  const client = await connectRealtime(service.baseUrl, token, heartbeat);
  clients.push(client);
  return client;
}

describe('realtime changes of clips', () => {
  it("delivers a second session's insert, pin, trash and delete, and nothing of another user", async () => {
    const alice = await authenticate(service.baseUrl, 'signup', 'alice@example.com');
    const aliceOtherDevice = await authenticate(service.baseUrl, 'signin', 'alice@example.com');
    const bob = await authenticate(service.baseUrl, 'signup', 'bob@example.com');

    const queue = changeQueue();
    const client = await realtimeFor(alice.access_token);
    const { status } = await subscribe(
      client,
      `desktop-clips-realtime-${alice.user.id}-${Date.now()}`,
      `user_id=eq.${alice.user.id}`,
      (change) => queue.push(change),
    );
    expect(status).toBe('SUBSCRIBED');

    // Bob's write comes first; Alice's first delivery must still be her own insert.
    await callApi(
      service.baseUrl,
      'POST',
      '/api/clips/sync',
      { items: [item('bob', 'hb')] },
      bob.access_token,
    );
    const synced = await callApi(
      service.baseUrl,
      'POST',
      '/api/clips/sync',
      { items: [item('from the laptop', 'h1')] },
      aliceOtherDevice.access_token,
    );
    const clip = (synced.json.clips as Record<string, unknown>[])[0]!;
    const inserted = await queue.next();
    expect(inserted.eventType).toBe('INSERT');
    expect(inserted.new).toMatchObject({
      id: clip.id,
      content: 'from the laptop',
      user_id: alice.user.id,
    });
    expect(inserted.new.tags).toEqual(['desktop']);

    const path = `/api/clips/${String(clip.id)}`;
    await callApi(
      service.baseUrl,
      'PATCH',
      path,
      { is_pinned: true },
      aliceOtherDevice.access_token,
    );
    const pinned = await queue.next();
    expect(pinned.eventType).toBe('UPDATE');
    expect(pinned.new).toMatchObject({ id: clip.id, is_pinned: true, deleted_at: null });

    await callApi(service.baseUrl, 'DELETE', path, undefined, aliceOtherDevice.access_token);
    const trashed = await queue.next();
    expect(trashed.eventType).toBe('UPDATE');
    expect(trashed.new.id).toBe(clip.id);
    expect(typeof trashed.new.deleted_at).toBe('string');

    await callApi(service.baseUrl, 'DELETE', path, undefined, aliceOtherDevice.access_token);
    const deleted = await queue.next();
    expect(deleted.eventType).toBe('DELETE');
    expect(deleted.old.id).toBe(clip.id);

    await callApi(
      service.baseUrl,
      'POST',
      '/api/clips/sync',
      { items: [item('bob 2', 'hb2')] },
      bob.access_token,
    );
    await callApi(
      service.baseUrl,
      'POST',
      '/api/clips/sync',
      { items: [item('marker', 'hm')] },
      aliceOtherDevice.access_token,
    );
    const marker = await queue.next();
    expect(marker.new.content).toBe('marker');
    expect(queue.pending()).toBe(0);
  });

  it('keeps a channel through heartbeats and a renewed access token', async () => {
    const carol = await authenticate(service.baseUrl, 'signup', 'carol@example.com');
    const heartbeats: string[] = [];
    let heartbeatAnswered: () => void = () => undefined;
    const answered = new Promise<void>((resolve) => (heartbeatAnswered = resolve));
    const client = await realtimeFor(carol.access_token, {
      intervalMs: 200,
      onStatus: (status) => {
        heartbeats.push(status);
        if (heartbeats.filter((seen) => seen === 'ok').length >= 2) heartbeatAnswered();
      },
    });
    const queue = changeQueue();
    const { status } = await subscribe(
      client,
      `desktop-clips-realtime-${carol.user.id}-${Date.now()}`,
      `user_id=eq.${carol.user.id}`,
      (change) => queue.push(change),
    );
    expect(status).toBe('SUBSCRIBED');
    await answered;
    expect(heartbeats).not.toContain('timeout');

    // The client pushes the renewed token to its channel as an access_token frame.
    const renewed = await callApi(service.baseUrl, 'POST', '/api/extension/refresh', {
      refresh_token: carol.refresh_token,
    });
    const token = String(renewed.json.access_token);
    await client.setAuth(token);
    await callApi(
      service.baseUrl,
      'POST',
      '/api/clips/sync',
      { items: [item('renewed', 'hr')] },
      token,
    );
    expect((await queue.next()).new.content).toBe('renewed');
  });

  it("refuses a channel filtered to another user's rows", async () => {
    const mallory = await authenticate(service.baseUrl, 'signup', 'mallory@example.com');
    const victim = await authenticate(service.baseUrl, 'signup', 'victim@example.com');
    const client = await realtimeFor(mallory.access_token);
    const { status } = await subscribe(
      client,
      `desktop-clips-realtime-${victim.user.id}-${Date.now()}`,
      `user_id=eq.${victim.user.id}`,
      () => undefined,
    );
    expect(status).toBe('CHANNEL_ERROR');
  });
});
