// A join nested 32,600 deep, sent to a service whose threads have 2 MiB stacks (as a hardened
// unit or a musl build gives them): it used to be copied recursively and took the service down.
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

beforeAll(async () => {
  // Threads take their stack size from this limit.
  service = await startService([], { prefix: ['sh', '-c', 'ulimit -s 2048 && exec "$0" "$@"'] });
});

afterAll(() => service.stop());

function nextMessage(socket: WebSocket): Promise<unknown[]> {
  return new Promise((resolve, reject) => {
    socket.once('message', (data: Buffer) => resolve(JSON.parse(data.toString()) as unknown[]));
    socket.once('close', (code) => reject(new Error(`socket closed (${code})`)));
  });
}

it('answers a deeply nested join with an error and keeps serving', async () => {
  const session = await authenticate(service.baseUrl, 'signup', 'deep@example.com');
  const { url, anonKey } = await realtimeEndpoint(service.baseUrl, session.access_token);
  const socket = new WebSocket(`${url}/websocket?apikey=${anonKey}&vsn=1.0.0`);
  await new Promise((resolve) => socket.once('open', resolve));

  const depth = 32600;
  const frame =
    `["1","1","realtime:deep","phx_join",{"config":{"postgres_changes":` +
    `${'['.repeat(depth)}${']'.repeat(depth)}},"access_token":"${session.access_token}"}]`;
  expect(frame.length).toBeLessThanOrEqual(64 * 1024);
  socket.send(frame);
  const [, , topic, event, payload] = await nextMessage(socket);
  expect([topic, event]).toEqual(['realtime:deep', 'phx_reply']);
  expect(payload).toEqual({ status: 'error', response: { reason: 'Frame nested too deeply' } });

  // The same socket still works, and so does the rest of the service.
  socket.send(JSON.stringify([null, '2', 'phoenix', 'heartbeat', {}]));
  expect((await nextMessage(socket))[4]).toEqual({ status: 'ok', response: {} });
  socket.close();
  const clips = await callApi(
    service.baseUrl,
    'GET',
    '/api/clips',
    undefined,
    session.access_token,
  );
  expect(clips.status).toBe(200);
});
