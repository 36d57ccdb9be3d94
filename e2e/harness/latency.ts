// Capture latency for benchmarks: when each copy's "clipboard-changed" reached the page.
import type { Page } from 'playwright-core';
import { copyBurst } from './clipboard';
import { delay, waitFor } from './processes';

// Starts noting, in the page, the arrival time of every "clipboard-changed" by its content.
export async function recordArrivals(page: Page): Promise<void> {
  await page.evaluate(async () => {
    const noted: { content: string; at: number }[] = [];
    (window as unknown as { __fwArrivals: typeof noted }).__fwArrivals = noted;
    await window.__FERROWYN__!.listen('clipboard-changed', (event) => {
      const payload = (event as { payload: { content: string } }).payload;
      noted.push({ content: payload.content, at: Date.now() });
    });
  });
}

export interface Arrival {
  content: string;
  at: number;
}

// The arrivals noted so far, in order.
export function arrivals(page: Page): Promise<Arrival[]> {
  return page.evaluate(() => (window as unknown as { __fwArrivals: Arrival[] }).__fwArrivals);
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
    const arrived = await waitFor(
      `copy ${i} in the page`,
      async () => (await arrivals(page)).find((a) => a.content === content)?.at ?? null,
    );
    latencies.push(arrived - started);
    phase = (phase * 37 + 11) % 450;
    await delay(phase);
  }
  return latencies;
}

export interface BurstOutcome {
  // How many of the burst's copies reached the page, and whether in the order they were made.
  arrived: number;
  inOrder: boolean;
  // The mean spacing the copies were made at, in ms (the copy tool may be slower than asked).
  madeSpacingMs: number;
}

// Makes `count` copies `spacingMs` apart with `copy` (after recordArrivals), then, a second later,
// one last copy that every way reports; answers how many of the burst arrived before it.
export async function burstArrivals(
  page: Page,
  copy: (content: string) => Promise<void>,
  label: string,
  count: number,
  spacingMs: number,
): Promise<BurstOutcome> {
  const texts = Array.from({ length: count }, (_, i) => `${label} burst ${i}`);
  const started = await copyBurst(copy, texts, spacingMs);
  await delay(1000);
  const last = `${label} burst end`;
  await copy(last);
  const got = await waitFor('the copy after the burst', async () => {
    const all = await arrivals(page);
    return all.some((a) => a.content === last) ? all : null;
  });
  const positions = got.map((a) => texts.indexOf(a.content)).filter((p) => p >= 0);
  return {
    arrived: positions.length,
    inOrder: positions.every((p, i) => i === 0 || p > positions[i - 1]!),
    madeSpacingMs: (started.at(-1)! - started[0]!) / (count - 1),
  };
}
