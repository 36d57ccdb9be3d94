// 300 connections stuck halfway through a request line and 256 realtime sockets that never join
// used to fill every place for a minute or more; a real client must still be served.
import { RealtimeClient, type WebSocketLikeConstructor } from '@supabase/realtime-js';
import { once } from 'node:events';
import { connect, type Socket } from 'node:net';
import { afterAll, beforeAll, expect, it } from 'vitest';
import WebSocket from 'ws';

import {
  authenticate,
  callApi,
  realtimeEndpoint,
  startService,
  type RunningService,
} from './service-process';

let service: RunningService;
const sockets: Socket[] = [];
const idle: WebSocket[] = [];

beforeAll(async () => {
  // Long deadlines, so that only giving way frees a place while the test runs.
  service = await startService(['--header-timeout', '600', '--join-timeout', '600']);
});

afterAll(async () => {
  for (const socket of sockets) socket.destroy();
  for (const socket of idle) socket.terminate();
  await service.stop();
});

async function halfRequest(port: number): Promise<void> {
  const socket = connect(port, '127.0.0.1');
  socket.on('error', () => undefined); // evicted ones are reset
  sockets.push(socket);
  await once(socket, 'connect');
  socket.write('GET /api/clips HTT');
}

async function idleWebSocket(url: string): Promise<void> {
  const socket = new WebSocket(url);
  socket.on('error', () => undefined);
  idle.push(socket);
  await Promise.race([once(socket, 'open'), once(socket, 'close')]);
}

it('serves a real client while the flood holds every place', async () => {
  const session = await authenticate(service.baseUrl, 'signup', 'real@example.com');
  const { url: realtimeUrl, anonKey } = await realtimeEndpoint(
    service.baseUrl,
    session.access_token,
  );
  const port = Number(new URL(service.baseUrl).port);

  await Promise.all(Array.from({ length: 300 }, () => halfRequest(port)));
  const socketUrl = `${realtimeUrl}/websocket?apikey=${anonKey}&vsn=1.0.0`;
  for (let i = 0; i < 256; i += 1) await idleWebSocket(socketUrl);
  const openIdle = idle.filter((socket) => socket.readyState === WebSocket.OPEN).length;
  expect(openIdle).toBeGreaterThan(200);

  const started = performance.now();
  const clips = await callApi(
    service.baseUrl,
    'GET',
    '/api/clips',
    undefined,
    session.access_token,
  );
  const served = performance.now() - started;
  expect(clips.status).toBe(200);

  const client = new RealtimeClient(realtimeUrl, {
    params: { apikey: anonKey },
    transport: WebSocket as unknown as WebSocketLikeConstructor,
  });
  await client.setAuth(session.access_token);
  const status = await new Promise<string>((resolve) => {
    client
      .channel(`desktop-clips-realtime-${session.user.id}-${Date.now()}`)
      .on(
        'postgres_changes',
        { event: '*', schema: 'public', table: 'clips', filter: `user_id=eq.${session.user.id}` },
        () => undefined,
      )
      .subscribe((state) => {
        if (state !== 'CLOSED') resolve(state);
      });
  });
  expect(status).toBe('SUBSCRIBED');
  client.disconnect();
  console.log(
    `flood: ${openIdle} idle sockets open; a GET was answered in ${served.toFixed(1)} ms`,
  );
});
