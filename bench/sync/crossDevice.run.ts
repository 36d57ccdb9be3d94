// Cross-device latency in the real app: an xclip copy on one instance until the clip's row is in
// the picker of a second instance of the same account (its own display and data folder, realtime
// live), median and p95 over 30 copies. The baseline, in the same run, is the copy reaching the first
// instance's own list (the 450 ms clipboard poll and the capture); the difference is the upload,
// the service's fan-out and the second page's change handling. FW_BENCH_COPIES changes the count.
// Figures only: nothing here fails on time.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, expect, test } from 'vitest';
import {
  CLIPS_KEY,
  delay,
  desktopSession,
  median,
  NO_CREDENTIAL_STORE,
  percentile,
  serviceEnv,
  signInWithEmail,
  startSecondDevice,
  startService,
  waitFor,
  xclipCopy,
  type RunningService,
  type SecondDevice,
} from '../../e2e/harness';

const copies = Number(process.env.FW_BENCH_COPIES ?? 30);
let service: RunningService;
let other: SecondDevice;
const env: Record<string, string> = { ...NO_CREDENTIAL_STORE };
const ctx = desktopSession({ display: { tray: false }, startApp: false });

declare global {
  interface Window {
    // When each awaited text first appeared in a write of the clip list (page clock, ms).
    __fwSeen: Record<string, number>;
  }
}

// Records, in the page, the moment each text first appears in the persisted clip list.
async function watchListWrites(page: Page): Promise<void> {
  await page.evaluate((key) => {
    window.__fwSeen = {};
    const write = Storage.prototype.setItem;
    Storage.prototype.setItem = function (name: string, value: string) {
      if (name === key) {
        for (const match of value.matchAll(/"content":"(xdev [^"]*)"/g)) {
          window.__fwSeen[match[1]!] ??= Date.now();
        }
      }
      write.call(this, name, value);
    };
  }, CLIPS_KEY);
}

// Records, in the page, the moment a picker row first shows each awaited text.
async function watchRows(page: Page): Promise<void> {
  await page.evaluate(() => {
    window.__fwSeen = {};
    new MutationObserver(() => {
      for (const row of document.querySelectorAll('.clip-card .clip-content')) {
        const text = row.textContent ?? '';
        if (text.startsWith('xdev ')) window.__fwSeen[text] ??= Date.now();
      }
    }).observe(document.body, { childList: true, subtree: true, characterData: true });
  });
}

const seenAt = (page: Page, text: string) =>
  page.evaluate((wanted) => window.__fwSeen[wanted] ?? null, text);

beforeAll(async () => {
  service = await startService();
  Object.assign(env, serviceEnv(service));
  await ctx.restart({ env });
  other = await startSecondDevice(env);
  const account = { email: `xdev.${process.pid}@example.test`, password: 'xdev-password' };
  await signInWithEmail(ctx.page, account, 'Create Account');
  await signInWithEmail(other.page, account);
  await watchListWrites(ctx.page);
  await watchRows(other.page);
});

afterAll(async () => {
  await other?.stop();
  await service?.stop();
});

function summary(name: string, values: number[]): string {
  const sorted = [...values].sort((a, b) => a - b);
  return `${name}: median ${median(sorted)} ms, p95 ${percentile(sorted, 95)} ms, max ${sorted.at(-1)} ms`;
}

test(`cross-device latency over ${copies} copies`, async () => {
  // A first copy lets both channels settle; it is not counted.
  await xclipCopy(ctx.display, 'xdev warm-up');
  await waitFor('the warm-up on the second device', () => seenAt(other.page, 'xdev warm-up'));
  const here: number[] = [];
  const there: number[] = [];
  let phase = 17;
  for (let i = 0; i < copies; i += 1) {
    const text = `xdev copy ${i}`;
    const started = Date.now();
    await xclipCopy(ctx.display, text);
    const arrived = await waitFor(`copy ${i} on the second device`, () => seenAt(other.page, text));
    const captured = await waitFor(`copy ${i} on the first device`, () => seenAt(ctx.page, text));
    here.push(captured - started);
    there.push(arrived - started);
    // Copies land at every point of the first device's 450 ms clipboard poll.
    phase = (phase * 37 + 11) % 450;
    await delay(phase);
  }
  expect(there).toHaveLength(copies);
  console.log(
    [
      summary('copy → row in the second device’s picker', there),
      summary('baseline: copy → own list', here),
      summary(
        'own list → second device’s row',
        there.map((at, i) => at - here[i]!),
      ),
    ].join('\n'),
  );
});
