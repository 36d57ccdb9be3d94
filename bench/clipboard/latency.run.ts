// Capture from xclip to "clipboard-changed" in the page, in one run for both ways of waking the
// watcher: on the 450 ms tick alone (FERROWYN_BENCH_TICK_ONLY=1, the baseline) and on the
// clipboard's change notification. Prints, for each, the latency median and p95 over 50 copies
// spread across the tick, and how many of 100 copies made 20 ms and 100 ms apart were reported.
// It checks only that every latency copy arrived and bursts kept their order, never how fast.
import type { Page } from 'playwright-core';
import { expect, test } from 'vitest';
import {
  arrivals,
  captureLatencies,
  delay,
  desktopSession,
  percentile,
  recordArrivals,
  waitFor,
  xclipBurst,
  xclipCopy,
  type XDisplay,
} from '../../e2e/harness';

const copies = 50;
const burstCopies = 100;
const ctx = desktopSession({ display: { tray: false }, startApp: false });

// Copies `burstCopies` texts `spacingMs` apart, then a last one after a pause that every mode
// reports; answers how many of the burst arrived before it.
async function burst(
  display: XDisplay,
  page: Page,
  label: string,
  spacingMs: number,
  spacings: string[],
): Promise<number> {
  const texts = Array.from({ length: burstCopies }, (_, i) => `${label} ${spacingMs} ms ${i}`);
  const started = await xclipBurst(display, texts, spacingMs);
  spacings.push(
    `${spacingMs} ms asked, ${((started.at(-1)! - started[0]!) / (burstCopies - 1)).toFixed(1)} ms made`,
  );
  await delay(1000);
  const last = `${label} ${spacingMs} ms end`;
  await xclipCopy(display, last);
  const got = await waitFor('the copy after the burst', async () => {
    const all = await arrivals(page);
    return all.some((a) => a.content === last) ? all : null;
  });
  const positions = got.map((a) => texts.indexOf(a.content)).filter((p) => p >= 0);
  expect(positions).toEqual([...new Set(positions)].sort((a, b) => a - b));
  return positions.length;
}

test('capture latency and bursts, on the tick alone and on change notifications', async () => {
  const figures: string[] = [];
  for (const [label, env] of [
    ['tick only (baseline)', { FERROWYN_BENCH_TICK_ONLY: '1' }],
    ['change notifications', {}],
  ] as const) {
    const app = await ctx.restart({ env });
    await recordArrivals(app.page!);
    const latencies = await captureLatencies(app.page!, copies, (content) =>
      xclipCopy(ctx.display, content),
    );
    const sorted = latencies.sort((a, b) => a - b);
    expect(sorted).toHaveLength(copies);
    const kept = [];
    const spacings: string[] = [];
    for (const spacing of [20, 100]) {
      kept.push(await burst(ctx.display, app.page!, label, spacing, spacings));
    }
    figures.push(
      `${label}: latency over ${copies} copies median ${percentile(sorted, 50)} ms, ` +
        `p95 ${percentile(sorted, 95)} ms, min ${sorted[0]} ms, max ${sorted.at(-1)} ms; ` +
        `bursts of ${burstCopies}: ${kept[0]} kept at 20 ms spacing, ${kept[1]} at 100 ms ` +
        `(mean spacing ${spacings.join(', ')})`,
    );
  }
  console.log(figures.join('\n'));
});
