// Waits for a condition that real sockets or processes bring about, polling in real time.
import { setTimeout as sleep } from 'node:timers/promises';

// Resolves with the first truthy answer; rejects naming `what` when none came within `limitMs`.
export async function waitFor<T>(
  what: string,
  check: () => T | Promise<T>,
  limitMs = 15_000,
): Promise<NonNullable<T>> {
  const deadline = performance.now() + limitMs;
  for (;;) {
    const answer = await check();
    if (answer) return answer as NonNullable<T>;
    if (performance.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(20);
  }
}
