// Capture latency: from starting an xclip copy to the page receiving "clipboard-changed", over 50
// copies spread across the 450 ms poll. Prints median and p95; it checks only that every copy
// arrived, never how fast.
import { beforeAll, expect, test } from 'vitest';
import { delay, desktopSession, percentile, waitFor, xclipCopy } from '../../e2e/harness';

const copies = 50;
const ctx = desktopSession({ display: { tray: false } });

beforeAll(async () => {
  await ctx.page.evaluate(async () => {
    const arrivals: { content: string; at: number }[] = [];
    (window as unknown as { __fwArrivals: typeof arrivals }).__fwArrivals = arrivals;
    await window.__FERROWYN__!.listen('clipboard-changed', (event) => {
      const payload = (event as { payload: { content: string } }).payload;
      arrivals.push({ content: payload.content, at: Date.now() });
    });
  });
});

test('capture latency over 50 copies', async () => {
  const latencies: number[] = [];
  let phase = 17;
  for (let i = 0; i < copies; i++) {
    const content = `latency copy ${i}`;
    const started = Date.now();
    await xclipCopy(ctx.display, content);
    const arrived = await waitFor(`copy ${i} in the page`, () =>
      ctx.page.evaluate(
        (wanted) =>
          (
            window as unknown as { __fwArrivals: { content: string; at: number }[] }
          ).__fwArrivals.find((a) => a.content === wanted)?.at ?? null,
        content,
      ),
    );
    latencies.push(arrived - started);
    // A spread of waits so copies land at every point of the poll interval.
    phase = (phase * 37 + 11) % 450;
    await delay(phase);
  }
  expect(latencies).toHaveLength(copies);
  const sorted = [...latencies].sort((a, b) => a - b);
  console.log(
    `capture latency over ${copies} copies: median ${percentile(sorted, 50)} ms, ` +
      `p95 ${percentile(sorted, 95)} ms, min ${sorted[0]} ms, max ${sorted[sorted.length - 1]} ms ` +
      `(poll interval 450 ms)`,
  );
});
