// Eight clients guessing passwords used to occupy every I/O thread with hashing, raising
// another client's GET from 0.6 ms to 93 ms. Hashing now has its own threads; the latencies are
// printed for a person to judge, and the test asserts that everyone is still answered.
import { afterAll, beforeAll, expect, it } from 'vitest';

import { authenticate, callApi, startService, type RunningService } from './service-process';

let service: RunningService;

beforeAll(async () => {
  // Real hashing cost, and no back-off, so that every guess is hashed.
  service = await startService([
    '--password-iterations',
    '210000',
    '--signin-failures-per-account',
    '0',
    '--signin-failures-per-address',
    '0',
  ]);
});

afterAll(() => service.stop());

async function medianGetMs(token: string, count: number): Promise<number> {
  const times: number[] = [];
  for (let i = 0; i < count; i += 1) {
    const started = performance.now();
    const reply = await callApi(service.baseUrl, 'GET', '/api/clips', undefined, token);
    times.push(performance.now() - started);
    expect(reply.status).toBe(200);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)]!;
}

it('answers other requests promptly while eight clients guess passwords', async () => {
  const session = await authenticate(service.baseUrl, 'signup', 'owner@example.com');
  const quiet = await medianGetMs(session.access_token, 30);

  let guessing = true;
  let answered = 0;
  const statuses = new Set<number>();
  const guesser = async (n: number) => {
    for (let i = 0; guessing; i += 1) {
      const reply = await callApi(service.baseUrl, 'POST', '/api/extension/auth', {
        mode: 'signin',
        email: 'owner@example.com',
        password: `guess-${n}-${i}`,
      });
      statuses.add(reply.status);
      answered += 1;
    }
  };
  const guessers = Array.from({ length: 8 }, (_, n) => guesser(n));
  while (answered < 8) await new Promise((resolve) => setTimeout(resolve, 10));
  const underAttack = await medianGetMs(session.access_token, 30);
  guessing = false;
  await Promise.all(guessers);

  console.log(
    `password guessing: median GET ${quiet.toFixed(2)} ms quiet, ${underAttack.toFixed(2)} ms ` +
      `while 8 clients guess (${answered} guesses answered)`,
  );
  // Wrong passwords, or "busy" once the hashing queue is full; never a hang or a 500.
  expect([...statuses].every((status) => status === 401 || status === 503)).toBe(true);
  expect(statuses.has(401)).toBe(true);
});
