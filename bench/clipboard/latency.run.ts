// Capture latency: from starting an xclip copy to the page receiving "clipboard-changed", over 50
// copies spread across the 450 ms poll. Prints median and p95; it checks only that every copy
// arrived, never how fast.
import { beforeAll, expect, test } from 'vitest';
import {
  captureLatencies,
  desktopSession,
  percentile,
  recordArrivals,
  xclipCopy,
} from '../../e2e/harness';

const copies = 50;
const ctx = desktopSession({ display: { tray: false } });

beforeAll(async () => {
  await recordArrivals(ctx.page);
});

test('capture latency over 50 copies', async () => {
  const latencies = await captureLatencies(ctx.page, copies, (content) =>
    xclipCopy(ctx.display, content),
  );
  expect(latencies).toHaveLength(copies);
  const sorted = [...latencies].sort((a, b) => a - b);
  console.log(
    `capture latency over ${copies} copies: median ${percentile(sorted, 50)} ms, ` +
      `p95 ${percentile(sorted, 95)} ms, min ${sorted[0]} ms, max ${sorted[sorted.length - 1]} ms ` +
      `(poll interval 450 ms)`,
  );
});
