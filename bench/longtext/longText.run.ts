// Texts too long to sync in the real app, printed and never failing on time. The host reports texts
// up to 1 MiB; here each one is handed to the page as the host's "clipboard-changed" message on its
// web channel (the shape of a real one, taken from a probe copy), so the page's side is measured:
// - from the message to the list persisted with the whole text, and until IndexedDB holds it and
//   the list is written again without it, median and p95 over the copies; the baseline, in the same
//   app, is a copy of a short text;
// - the total PSS of the app's processes holding the copies, against the same app before them.
// FW_BENCH_LONG_TEXTS (default 10) and FW_BENCH_LONG_TEXT_KIB (default 1024) change them.
import { rmSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, expect, test } from 'vitest';
import { textPayload } from '../../client/src/test-support/clips';
import {
  CLIPS_KEY,
  delay,
  desktopSession,
  makeDataHome,
  median,
  percentile,
  totalPssMiB,
  waitFor,
  xclipCopy,
} from '../../e2e/harness';

const count = Number(process.env.FW_BENCH_LONG_TEXTS ?? 10);
const kib = Number(process.env.FW_BENCH_LONG_TEXT_KIB ?? 1024);
const dataHome = makeDataHome();
const ctx = desktopSession({
  display: { tray: false },
  dataHome,
  env: { QTWEBENGINE_CHROMIUM_FLAGS: '--js-flags=--expose-gc' },
});

afterAll(() => rmSync(dataHome, { recursive: true, force: true }));

declare global {
  interface Window {
    __fwProbe: string | null;
    __fwWrites: { at: number; length: number }[];
  }
  var qt: { webChannelTransport: { onmessage: (message: { data: unknown }) => void } };
}

// Keeps the first clipboard message as the pattern for the ones made here, and notes every write
// of the stored list with its length.
async function instrument(page: Page): Promise<void> {
  await page.evaluate((key) => {
    window.__fwProbe = null;
    window.__fwWrites = [];
    const plainSetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (name: string, value: string) {
      plainSetItem.call(this, name, value);
      if (name === key) window.__fwWrites.push({ at: performance.now(), length: value.length });
    };
    const transport = qt.webChannelTransport;
    const deliver = transport.onmessage;
    transport.onmessage = function (message) {
      if (typeof message.data === 'string' && message.data.includes('clipboard-changed')) {
        window.__fwProbe ??= message.data;
      }
      deliver.call(this, message);
    };
  }, CLIPS_KEY);
}

// Hands the page a "clipboard-changed" message for `content` as the host would send it; answers
// the time it was handed over (page clock).
function deliverText(page: Page, content: string): Promise<number> {
  const payload = JSON.stringify(textPayload(content));
  return page.evaluate((payloadJson) => {
    const message = JSON.parse(window.__fwProbe!) as { args: unknown[] };
    message.args = message.args.map((arg) => (arg === 'clipboard-changed' ? arg : payloadJson));
    const start = performance.now();
    qt.webChannelTransport.onmessage({ data: JSON.stringify(message) });
    return start;
  }, payload);
}

// The first write after `since` of at least `minLength` characters, and the first after that of
// less (the text moved out to IndexedDB); times in the page's clock.
function writesAfter(page: Page, since: number, longLength: number) {
  return waitFor(
    'the list written with the text, then without it',
    () =>
      page.evaluate(
        ([after, length]) => {
          const later = window.__fwWrites.filter((write) => write.at > after);
          const whole = later.find((write) => write.length >= length);
          const moved =
            whole && later.find((write) => write.at > whole.at && write.length < length);
          return whole && moved ? { whole: whole.at, moved: moved.at } : null;
        },
        [since, longLength] as const,
      ),
    60_000,
  );
}

function describe(values: number[]): string {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${median(sorted).toFixed(1)} ms, p95 ${percentile(sorted, 95).toFixed(1)} ms`;
}

test(`${count} texts of ${kib} KiB kept on the device`, async () => {
  const page = ctx.page;
  await instrument(page);
  await xclipCopy(ctx.display, 'probe copy');
  await waitFor('the probe message', () => page.evaluate(() => window.__fwProbe));
  await delay(5000);
  await page.evaluate(() => (globalThis as unknown as { gc(): void }).gc());
  await delay(2000);
  const beforeMiB = totalPssMiB(ctx.app.pid);

  const shortCosts: number[] = [];
  for (let i = 0; i < 20; i += 1) {
    const start = await deliverText(page, `short copy ${i} ${'s'.repeat(200)}`);
    const written = await waitFor('the short copy written', () =>
      page.evaluate((after) => window.__fwWrites.find((write) => write.at > after)?.at, start),
    );
    shortCosts.push(written - start);
  }
  const wholeCosts: number[] = [];
  const movedCosts: number[] = [];
  const size = kib * 1024;
  for (let i = 0; i < count; i += 1) {
    const line = `long copy ${i}: a line of a log that was copied whole\n`;
    const text = line.repeat(Math.ceil(size / line.length)).slice(0, size);
    const start = await deliverText(page, text);
    const { whole, moved } = await writesAfter(page, start, size);
    wholeCosts.push(whole - start);
    movedCosts.push(moved - start);
  }
  const stored = await page.evaluate((key) => localStorage.getItem(key)?.length ?? 0, CLIPS_KEY);
  expect(stored).toBeLessThan(size);
  await delay(5000);
  const heldMiB = totalPssMiB(ctx.app.pid);
  await page.evaluate(() => (globalThis as unknown as { gc(): void }).gc());
  await delay(3000);
  const collectedMiB = totalPssMiB(ctx.app.pid);
  const against = (miB: number) =>
    `${miB.toFixed(1)} MiB (${(miB / beforeMiB).toFixed(2)}x, +${(miB - beforeMiB).toFixed(1)} MiB)`;
  console.log(
    [
      `a text of ${kib} KiB, from the message at the page:`,
      `  to the list persisted with it: ${describe(wholeCosts)}`,
      `  to IndexedDB holding it and the list written without it: ${describe(movedCosts)}`,
      `  baseline, a short text to the list persisted: ${describe(shortCosts)}`,
      `  stored list afterwards: ${(stored / 1024).toFixed(1)} KiB of text for ${count + 21} clips`,
      `total PSS of the app's processes:`,
      `  before the copies (after a garbage collection): ${beforeMiB.toFixed(1)} MiB`,
      `  holding ${count} texts of ${kib} KiB, 5 s idle: ${against(heldMiB)}`,
      `  the same after one garbage collection in the page: ${against(collectedMiB)}`,
    ].join('\n'),
  );
});
