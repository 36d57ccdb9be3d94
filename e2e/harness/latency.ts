// Capture latency for benchmarks: when each copy's "clipboard-changed" reached the page.
import type { Page } from 'playwright-core';
import { delay, waitFor } from './processes';

// Starts noting, in the page, the arrival time of every "clipboard-changed" by its content.
export async function recordArrivals(page: Page): Promise<void> {
  await page.evaluate(async () => {
    const arrivals: { content: string; at: number }[] = [];
    (window as unknown as { __fwArrivals: typeof arrivals }).__fwArrivals = arrivals;
    await window.__FERROWYN__!.listen('clipboard-changed', (event) => {
      const payload = (event as { payload: { content: string } }).payload;
      arrivals.push({ content: payload.content, at: Date.now() });
    });
  });
}

// Milliseconds from starting each of `count` copies (made by `copy`) to its arrival in the page
// (after recordArrivals), with a spread of waits between them so that copies land at every point
// of the 450 ms poll.
export async function captureLatencies(
  page: Page,
  count: number,
  copy: (content: string) => Promise<void>,
): Promise<number[]> {
  const latencies: number[] = [];
  let phase = 17;
  for (let i = 0; i < count; i++) {
    const content = `latency copy ${i}`;
    const started = Date.now();
    await copy(content);
    const arrived = await waitFor(`copy ${i} in the page`, () =>
      page.evaluate(
        (wanted) =>
          (
            window as unknown as { __fwArrivals: { content: string; at: number }[] }
          ).__fwArrivals.find((a) => a.content === wanted)?.at ?? null,
        content,
      ),
    );
    latencies.push(arrived - started);
    phase = (phase * 37 + 11) % 450;
    await delay(phase);
  }
  return latencies;
}
