// A socket with 32 joined channels that never reads, while its owner toggles the pin of a
// 2 MiB clip: each toggle used to queue 32 copies for it, about 68 MiB, and never free them.
import { readFileSync } from 'node:fs';
import { afterAll, beforeAll, expect, it } from 'vitest';

import { closeCode, openRawWebSocket } from './raw-socket';
import {
  authenticate,
  callApi,
  realtimeEndpoint,
  startService,
  type RunningService,
} from './service-process';

let service: RunningService;

beforeAll(async () => {
  // The close frame waits behind a write the reader will not take; give it all the time.
  service = await startService(['--close-timeout', '300']);
});

afterAll(() => service.stop());

function residentMiB(pid: number): number {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmRSS:\s+(\d+) kB/.exec(status)![1]) / 1024;
}

it('closes a subscriber that stops reading, and its memory stays bounded', async () => {
  const session = await authenticate(service.baseUrl, 'signup', 'slow@example.com');
  const token = session.access_token;
  const created = await callApi(
    service.baseUrl,
    'POST',
    '/api/clips',
    {
      content: 'x'.repeat(2 * 1024 * 1024),
    },
    token,
  );
  expect(created.status).toBe(201);
  const path = `/api/clips/${String((created.json.clip as { id: string }).id)}`;

  const { anonKey } = await realtimeEndpoint(service.baseUrl, token);
  const socket = await openRawWebSocket(service.baseUrl, anonKey);
  const binding = {
    event: '*',
    schema: 'public',
    table: 'clips',
    filter: `user_id=eq.${session.user.id}`,
  };
  for (let i = 0; i < 32; i += 1) {
    socket.sendText(
      JSON.stringify([
        `${i}`,
        `${i}`,
        `realtime:c${i}`,
        'phx_join',
        {
          config: { postgres_changes: [binding] },
          access_token: token,
        },
      ]),
    );
  }
  // Every join is answered before the socket goes silent, so each pin reaches all 32. On
  // PostgreSQL the create's announcement may still reach the new channels among the answers.
  const isReply = (frame: { payload: Buffer }) => frame.payload.toString().includes('phx_reply');
  const joined = (await socket.readUntil((frames) => frames.filter(isReply).length >= 32)).filter(
    isReply,
  );
  expect(joined).toHaveLength(32);
  expect(joined.every((frame) => frame.payload.toString().includes('"status":"ok"'))).toBe(true);
  const toggle = async (times: number) => {
    for (let i = 0; i < times; i += 1) {
      const body = { is_pinned: i % 2 === 0 };
      expect((await callApi(service.baseUrl, 'PATCH', path, body, token)).status).toBe(200);
    }
    return residentMiB(service.pid);
  };
  const before = residentMiB(service.pid);
  const afterTen = await toggle(10);
  const afterForty = await toggle(30);
  const frames = await socket.drain();
  expect(closeCode(frames)).toBe(1008);
  const received = frames.reduce((sum, frame) => sum + frame.payload.length, 0) / 2 ** 20;
  console.log(
    `slow consumer: RSS ${before.toFixed(0)} MiB before, ${afterTen.toFixed(0)} MiB after ten ` +
      `toggles, ${afterForty.toFixed(0)} MiB after forty; ${received.toFixed(0)} MiB reached it`,
  );
  // Ten toggles used to add about 675 MiB, and every further one 68 MiB more. Now the socket
  // is cut off at its 32 MiB budget and the rest is the allocator's own churn.
  expect(afterTen - before).toBeLessThan(100);
  expect(afterForty - afterTen).toBeLessThan(32);
  // The owner's other devices are unaffected.
  expect((await callApi(service.baseUrl, 'GET', '/api/clips', undefined, token)).status).toBe(200);
});
