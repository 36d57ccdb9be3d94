// Capture figures in the real app, printed and never failing on time:
// - a text copy's cost in the page, from its "clipboard-changed" message reaching the page to
//   the list persisted, and from xclip's copy to the clip in the stored list, median and p95 over
//   FW_BENCH_TEXTS copies with 250 image clips listed, against the same with an empty list;
// - a 1600×900 screenshot copied until its row's thumbnail is drawn, with the picker shown;
// - the total and anonymous PSS of the app's processes after 250 images (125 screenshots, 125
//   photos) and 250 texts, once hidden a while, against the build named by
//   FW_BENCH_BASELINE_BIN (for example a worktree of main built beside this one) doing the same
//   in the same run; a build that cannot keep up is measured where it got to after
//   FW_BENCH_BUDGET_MINUTES (15). FW_BENCH_IMAGES changes the 250 images of that sequence.
import { rmSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, expect, test } from 'vitest';
import type { Clip } from '../../client/src/records';
import { clip } from '../../client/src/test-support/clips';
import {
  anonPssMiB,
  delay,
  desktopSession,
  invoke,
  makeDataHome,
  makeImage,
  makeScreenshot,
  median,
  percentile,
  storeClips,
  storedClips,
  totalPssMiB,
  waitFor,
  xclipCopy,
} from '../../e2e/harness';

const texts = Number(process.env.FW_BENCH_TEXTS ?? 100);
const memoryImages = Number(process.env.FW_BENCH_IMAGES ?? 250);
const baselineBinary = process.env.FW_BENCH_BASELINE_BIN;
const budgetMs = Number(process.env.FW_BENCH_BUDGET_MINUTES ?? 15) * 60_000;
const SCREENSHOTS = 20;
const LISTED_IMAGES = 250;
const ctx = desktopSession({ display: { tray: false }, startApp: false });
const dataHomes: string[] = [];

// Runs before the session's own clean-up: the app goes first, so that nothing writes into the
// folders while they are removed.
afterAll(async () => {
  try {
    await ctx.app.stop();
  } catch {
    // no app was started
  }
  for (const folder of dataHomes) rmSync(folder, { recursive: true, force: true });
});

declare global {
  interface Window {
    // Page time of each message's handling, and the wall-clock time when it ended.
    __fwDeliveries: { start: number; end: number; endedAt: number }[];
    __fwThumbnails: Map<string, number>;
  }
  // The web channel's transport in the host's page.
  var qt: { webChannelTransport: { onmessage: (message: { data: unknown }) => void } };
}

async function startFresh(binary?: string): Promise<Page> {
  const dataHome = makeDataHome();
  dataHomes.push(dataHome);
  return (await ctx.restart({ dataHome, binary })).page!;
}

// Times each clipboard message from its arrival at the page's channel transport to the end of its
// handling (a signed-out capture persists the list within it), once per page, and notes the wall-clock time at
// which each row thumbnail finished loading. Wall-clock times are compared with the moment of the
// copy, taken on the same machine's clock.
async function instrument(page: Page): Promise<void> {
  await page.evaluate(() => {
    if (window.__fwDeliveries) return;
    window.__fwDeliveries = [];
    window.__fwThumbnails = new Map();
    const transport = qt.webChannelTransport;
    const deliver = transport.onmessage;
    transport.onmessage = function (message) {
      const data = message.data;
      if (typeof data !== 'string' || !data.slice(0, 400).includes('clipboard-changed')) {
        deliver.call(this, message);
        return;
      }
      const start = performance.now();
      deliver.call(this, message);
      window.__fwDeliveries.push({ start, end: performance.now(), endedAt: Date.now() });
    };
    document.addEventListener(
      'load',
      (event) => {
        const target = event.target;
        if (target instanceof HTMLImageElement && target.classList.contains('clip-thumb')) {
          window.__fwThumbnails.set(target.src, Date.now());
        }
      },
      true,
    );
  });
}

const deliveryCount = (page: Page) => page.evaluate(() => window.__fwDeliveries.length);

// Copies a text and waits for it on top of the stored list; answers the page's cost of its
// message and the time from the copy to the stored list holding it.
async function timedTextCopy(page: Page, text: string): Promise<{ page: number; total: number }> {
  const before = await deliveryCount(page);
  const copiedAt = Date.now();
  await xclipCopy(ctx.display, text);
  const delivery = await waitFor('its delivery', () =>
    page.evaluate((at) => window.__fwDeliveries[at] ?? null, before),
  );
  expect((await storedClips(page))[0]?.content).toBe(text);
  return { page: delivery.end - delivery.start, total: delivery.endedAt - copiedAt };
}

// Distinct small pictures, kept by the host the way a list of an earlier version is taken over;
// answers 250 image clips referring to them.
async function listedImageClips(page: Page): Promise<Clip[]> {
  const clips: Clip[] = [];
  for (let i = 0; i < LISTED_IMAGES; i += 1) {
    const png = await makeImage(
      `gradient:#${(i * 40503).toString(16).slice(-6).padStart(6, '0')}-#0f172a`,
      320,
      200,
      'png',
    );
    const outcome = await invoke(page, 'store_image', {
      dataUrl: `data:image/png;base64,${png.toString('base64')}`,
    });
    if (!outcome.ok) throw new Error(String(outcome.error));
    const stored = outcome.value as { fingerprint: string; width: number; height: number };
    const at = new Date(Date.UTC(2026, 0, 1) + i * 60_000).toISOString();
    clips.push(
      clip(`local_${1767225600000 + i}_img${(i % 36).toString(36)}`, {
        content: `Clipboard Image (${stored.width}x${stored.height})`,
        content_hash: stored.fingerprint,
        clip_type: 'image',
        metadata: {
          imageFingerprint: stored.fingerprint,
          width: stored.width,
          height: stored.height,
          mimeType: 'image/png',
        },
        created_at: at,
        last_copied_at: at,
      }),
    );
  }
  return clips;
}

function describeMs(values: number[]): string {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${median(sorted).toFixed(1)} ms, p95 ${percentile(sorted, 95).toFixed(1)} ms`;
}

// Copies each screenshot with the picker shown; answers the times from each copy until its row
// draws the host's thumbnail.
async function screenshotsUntilDrawn(page: Page, screenshots: Buffer[]): Promise<number[]> {
  await instrument(page);
  await invoke(page, 'show_window');
  const shown: number[] = [];
  let previous = (await storedClips(page))[0]?.id;
  for (const picture of screenshots) {
    const copiedAt = Date.now();
    await xclipCopy(ctx.display, picture, 'image/png');
    const top = await waitFor('the screenshot listed', async () => {
      const [first] = await storedClips(page);
      return first?.clip_type === 'image' && first.id !== previous ? first : null;
    });
    previous = top.id;
    const src = `ferrowyn://thumbnail/${top.metadata!.imageFingerprint}`;
    const drawnAt = await waitFor('its thumbnail drawn', () =>
      page.evaluate((url) => window.__fwThumbnails.get(url) ?? null, src),
    );
    shown.push(drawnAt - copiedAt);
  }
  await invoke(page, 'hide_window');
  return shown;
}

async function textCosts(page: Page, label: string) {
  await instrument(page);
  const costs = { page: [] as number[], total: [] as number[] };
  for (let i = 0; i < texts; i += 1) {
    const cost = await timedTextCopy(page, `${label} copy ${i} ${'x'.repeat(i % 300)}`);
    costs.page.push(cost.page);
    costs.total.push(cost.total);
  }
  return costs;
}

test(`capture: ${texts} texts with ${LISTED_IMAGES} images listed and with none; screenshots until drawn`, async () => {
  const screenshots = await Promise.all(
    Array.from({ length: 2 * SCREENSHOTS }, (_, i) => makeScreenshot(1600, 900, i)),
  );
  const emptyPage = await startFresh();
  const shortList = await screenshotsUntilDrawn(emptyPage, screenshots.slice(0, SCREENSHOTS));
  await startFresh();
  const empty = await textCosts(ctx.page, 'empty list');

  const seeded = await startFresh();
  await storeClips(seeded, await listedImageClips(seeded));
  const page = (await ctx.restart()).page!;
  expect((await storedClips(page)).length).toBe(LISTED_IMAGES);
  const listed = await textCosts(page, 'images listed');
  const longList = await screenshotsUntilDrawn(page, screenshots.slice(SCREENSHOTS));

  const ratio = (with_: number[], without: number[]) =>
    (median(with_) / median(without)).toFixed(2);
  console.log(
    [
      `text capture (${texts} copies each):`,
      `  in the page, message -> list persisted: empty list ${describeMs(empty.page)}; ` +
        `${LISTED_IMAGES} images listed ${describeMs(listed.page)} (${ratio(listed.page, empty.page)}x)`,
      `  xclip copy -> clip in the stored list: empty list ${describeMs(empty.total)}; ` +
        `${LISTED_IMAGES} images listed ${describeMs(listed.total)} ` +
        `(${ratio(listed.total, empty.total)}x; goal <= 2x)`,
      `image capture, ${SCREENSHOTS} screenshots of 1600x900 each, the picker shown, ` +
        `xclip copy -> row thumbnail drawn:`,
      `  onto an empty list: ${describeMs(shortList)} (goal: median <= 150 ms)`,
      `  with ${LISTED_IMAGES} images listed: ${describeMs(longList)}`,
    ].join('\n'),
  );
});

// Pictures made a few at a time: every other one a screenshot, the rest photos.
async function memoryPictures(count: number): Promise<Buffer[]> {
  const made: Buffer[] = [];
  for (let at = 0; at < count; at += 8) {
    const batch = Array.from({ length: Math.min(8, count - at) }, (_, i) =>
      (at + i) % 2 === 0
        ? makeScreenshot(1600, 900, at + i)
        : makeImage('plasma:', 1300, 900, 'png'),
    );
    made.push(...(await Promise.all(batch)));
  }
  return made;
}

interface Memory {
  pss: number;
  anon: number;
  seconds: number;
  // Copies the page had handled when the sequence ended.
  handled: number;
}

// The sequence on one build: the images, then the texts, each waited for in the page, for at
// most `budgetMs` in all (a build that no longer keeps up is measured where it got to), then the
// window hidden for 10 s.
async function memoryAfterSequence(
  pictures: Buffer[],
  budgetMs: number,
  binary?: string,
): Promise<Memory> {
  const page = await startFresh(binary);
  const started = Date.now();
  const deadline = started + budgetMs;
  await instrument(page);
  const copies: (Buffer | string)[] = [
    ...pictures,
    ...Array.from({ length: 250 }, (_, i) => `memory text ${i} ${'y'.repeat(i % 300)}`),
  ];
  for (const [i, copy] of copies.entries()) {
    if (Date.now() > deadline) break;
    await xclipCopy(ctx.display, copy, typeof copy === 'string' ? undefined : 'image/png');
    await waitFor(
      'the copy handled',
      async () => (await deliveryCount(page)) > i,
      Math.max(1, deadline - Date.now()),
    ).catch(() => undefined);
  }
  const handled = await deliveryCount(page).catch(() => 0);
  await invoke(page, 'hide_window').catch(() => undefined);
  await delay(10_000);
  const pid = ctx.app.pid;
  return {
    pss: totalPssMiB(pid),
    anon: anonPssMiB(pid),
    seconds: (Date.now() - started) / 1000,
    handled,
  };
}

test(`memory after ${memoryImages} images and 250 texts, against the baseline build`, async () => {
  const pictures = await memoryPictures(memoryImages);
  const current = await memoryAfterSequence(pictures, budgetMs);
  const copies = memoryImages + 250;
  const sequence = (memory: Memory) =>
    `${memory.handled} of ${copies} copies handled in ${memory.seconds.toFixed(0)} s`;
  const lines = [
    `total PSS of the app's processes after ${memoryImages} images (half screenshots of 1600x900, ` +
      `half photos of 1300x900) and 250 texts, hidden 10 s:`,
    `  this build: total ${current.pss.toFixed(1)} MiB, anonymous ${current.anon.toFixed(1)} MiB ` +
      `(${sequence(current)})`,
  ];
  if (baselineBinary) {
    const baseline = await memoryAfterSequence(pictures, budgetMs, baselineBinary);
    lines.push(
      `  baseline ${baselineBinary}: total ${baseline.pss.toFixed(1)} MiB, anonymous ` +
        `${baseline.anon.toFixed(1)} MiB (${sequence(baseline)})`,
      `  this build against the baseline: total ${(current.pss / baseline.pss).toFixed(2)}x, ` +
        `anonymous ${(current.anon / baseline.anon).toFixed(2)}x (goal <= 0.25x)`,
    );
  } else {
    lines.push('  (set FW_BENCH_BASELINE_BIN to a build of main to compare in the same run)');
  }
  console.log(lines.join('\n'));
});
