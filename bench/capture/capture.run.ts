// Capture figures in the real app, printed and never failing on time:
// - the page's cost from a "clipboard-changed" message reaching it to the clip list persisted,
//   median and p95 over 200 text copies and 20 large 1600×1600 images, the list holding 249
//   clips beforehand; for images also until the thumbnail is stored. The baseline, measured in the
//   same page, is one plain write of the same 250-clip text list (JSON.stringify + setItem).
// - the total PSS of the app's processes after 250 captures (20 of them large images), against
//   the same app empty, in the same run.
// FW_BENCH_TEXTS and FW_BENCH_IMAGES change the counts.
import { rmSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, expect, test } from 'vitest';
import {
  delay,
  desktopSession,
  makeDataHome,
  makeImage,
  median,
  percentile,
  totalPssMiB,
  waitFor,
  xclipCopy,
} from '../../e2e/harness';

const texts = Number(process.env.FW_BENCH_TEXTS ?? 200);
const images = Number(process.env.FW_BENCH_IMAGES ?? 20);
const IMAGE_SIDE = 1600;
const CLIPS_KEY = 'ferrowyn_desktop_local_clips_v1';
const ctx = desktopSession({ display: { tray: false }, startApp: false });
const dataHomes: string[] = [];

afterAll(() => {
  for (const folder of dataHomes) rmSync(folder, { recursive: true, force: true });
});

interface Delivery {
  start: number;
  end: number;
  // setItem calls of the clip list made while the message was handled.
  writesInside: number;
}

interface Records {
  deliveries: Delivery[];
  writes: number[];
}

declare global {
  interface Window {
    __fwBench: Records;
    __fwPlainWrite: (key: string, value: string) => void;
  }
  // The web channel's transport in the host's page.
  var qt: { webChannelTransport: { onmessage: (message: { data: unknown }) => void } };
}

async function startFresh(env?: Record<string, string>): Promise<Page> {
  const dataHome = makeDataHome();
  dataHomes.push(dataHome);
  return (await ctx.restart({ dataHome, env })).page!;
}

// Text clips as the list holds them, varied in length like real copies.
function seedClips(count: number): unknown[] {
  return Array.from({ length: count }, (_, i) => {
    const content = `seeded clip ${i}: ${'lorem ipsum dolor sit amet '.repeat(1 + (i % 12))}`;
    const time = new Date(Date.UTC(2026, 0, 1) + i * 60_000).toISOString();
    return {
      id: `local_${1767225600000 + i}_seed${(i % 36).toString(36)}`,
      user_id: 'local',
      content,
      content_hash: i.toString(16).padStart(64, '0'),
      source_domain: 'desktop:linux',
      is_pinned: false,
      is_secret: false,
      secret_label: null,
      use_count: 1,
      clip_type: 'text',
      collection_id: null,
      tags: ['desktop'],
      metadata: null,
      created_at: time,
      last_copied_at: time,
    };
  });
}

// An app whose stored list holds `count` clips when it starts.
async function startSeeded(count: number): Promise<Page> {
  const page = await startFresh();
  await page.evaluate(([key, clips]) => localStorage.setItem(key, JSON.stringify(clips)), [
    CLIPS_KEY,
    seedClips(count),
  ] as const);
  return (await ctx.restart()).page!;
}

// Times each clipboard message from its arrival at the page's channel transport to the end of its
// handling (a signed-out text capture persists the list within it), and every write of the list.
async function instrument(page: Page): Promise<void> {
  await page.evaluate((key) => {
    const records: Records = { deliveries: [], writes: [] };
    window.__fwBench = records;
    const plainSetItem = Storage.prototype.setItem;
    window.__fwPlainWrite = (name, value) => plainSetItem.call(localStorage, name, value);
    Storage.prototype.setItem = function (name: string, value: string) {
      try {
        plainSetItem.call(this, name, value);
      } finally {
        if (name === key) records.writes.push(performance.now());
      }
    };
    const transport = qt.webChannelTransport;
    const deliver = transport.onmessage;
    transport.onmessage = function (message) {
      const data = message.data;
      if (typeof data !== 'string' || !data.slice(0, 400).includes('clipboard-changed')) {
        deliver.call(this, message);
        return;
      }
      const writesBefore = records.writes.length;
      const start = performance.now();
      deliver.call(this, message);
      records.deliveries.push({
        start,
        end: performance.now(),
        writesInside: records.writes.length - writesBefore,
      });
    };
  }, CLIPS_KEY);
}

function deliveries(page: Page): Promise<Delivery[]> {
  return page.evaluate(() => window.__fwBench.deliveries.slice());
}

// Copies `data` and waits until the page has handled it; answers that delivery.
async function copyAndWait(page: Page, data: Buffer | string, target?: string): Promise<Delivery> {
  const before = (await deliveries(page)).length;
  await xclipCopy(ctx.display, data, target);
  return waitFor(
    'the copy in the page',
    async () => (await deliveries(page))[before] ?? null,
    60_000,
  );
}

// The last list write after `after`, once there is one (the thumbnail's, for an image).
function writeAfter(page: Page, after: number): Promise<number> {
  return waitFor(
    'the thumbnail stored',
    () =>
      page.evaluate((since) => {
        const later = window.__fwBench.writes.filter((at) => at > since);
        return later.length > 0 ? later[later.length - 1]! : null;
      }, after),
    60_000,
  );
}

// Milliseconds of one plain write of the stored list, median over 30.
function plainWriteMs(page: Page): Promise<number> {
  return page.evaluate((key) => {
    const list = JSON.parse(localStorage.getItem(key) ?? '[]') as unknown[];
    const times: number[] = [];
    for (let i = 0; i < 30; i += 1) {
      const start = performance.now();
      window.__fwPlainWrite(key, JSON.stringify(list));
      times.push(performance.now() - start);
    }
    times.sort((a, b) => a - b);
    return times[15]!;
  }, CLIPS_KEY);
}

// Smooth colour fields with some detail, each different, whose PNG (about 1.1 MiB) stays under the
// watcher's 1.8 million-character data-URL limit: larger pictures are not reported at all.
function photoLikeImages(count: number): Promise<Buffer[]> {
  const operations = ['-resize', `${IMAGE_SIDE}x${IMAGE_SIDE}!`, '-posterize', '24'];
  return Promise.all(
    Array.from({ length: count }, () => makeImage('plasma:', 400, 400, 'png', operations)),
  );
}

function describe(values: number[]): string {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${median(sorted).toFixed(2)} ms, p95 ${percentile(sorted, 95).toFixed(2)} ms`;
}

test(`capture cost in the page: ${texts} texts and ${images} images onto 249 clips`, async () => {
  const textPage = await startSeeded(249);
  await instrument(textPage);
  const textCosts: number[] = [];
  for (let i = 0; i < texts; i += 1) {
    const delivery = await copyAndWait(textPage, `benchmark copy ${i} ${'x'.repeat(i % 300)}`);
    expect(delivery.writesInside).toBeGreaterThan(0);
    textCosts.push(delivery.end - delivery.start);
  }
  const plain = await plainWriteMs(textPage);

  const pictures = await photoLikeImages(images);
  const imagePage = await startSeeded(249);
  await instrument(imagePage);
  const imageCosts: number[] = [];
  const thumbnailCosts: number[] = [];
  for (const picture of pictures) {
    const delivery = await copyAndWait(imagePage, picture, 'image/png');
    expect(delivery.writesInside).toBeGreaterThan(0);
    imageCosts.push(delivery.end - delivery.start);
    thumbnailCosts.push((await writeAfter(imagePage, delivery.end)) - delivery.start);
  }
  const megabytes = pictures.reduce((sum, p) => sum + p.length, 0) / pictures.length / 2 ** 20;
  const ratio = (values: number[]) => (median(values) / plain).toFixed(1);
  console.log(
    [
      `capture cost in the page (message at the page -> list persisted), 249 clips already listed:`,
      `  ${texts} texts: ${describe(textCosts)} (${ratio(textCosts)}x one plain list write)`,
      `  ${images} images of ${IMAGE_SIDE}x${IMAGE_SIDE} (PNG ${megabytes.toFixed(1)} MiB each): ` +
        `${describe(imageCosts)} (${ratio(imageCosts)}x)`,
      `    until the thumbnail is stored too: ${describe(thumbnailCosts)}`,
      `  baseline, one plain write of the 250-clip text list: ${plain.toFixed(2)} ms`,
    ].join('\n'),
  );
});

test(`memory after 250 captures with ${images} large images, against the empty app`, async () => {
  // Lets the benchmark also show what stays once the garbage of the whole-list writes is collected.
  const page = await startFresh({ QTWEBENGINE_CHROMIUM_FLAGS: '--js-flags=--expose-gc' });
  await delay(5000);
  const emptyMiB = totalPssMiB(ctx.app.pid);
  const pictures = await photoLikeImages(images);
  await instrument(page);
  for (let i = 0; i < 250 - images; i += 1) {
    await copyAndWait(page, `memory copy ${i} ${'y'.repeat(i % 300)}`);
  }
  for (const picture of pictures) {
    const delivery = await copyAndWait(page, picture, 'image/png');
    await writeAfter(page, delivery.end);
  }
  await delay(5000);
  const fullMiB = totalPssMiB(ctx.app.pid);
  await page.evaluate(() => (globalThis as unknown as { gc(): void }).gc());
  await delay(3000);
  const collectedMiB = totalPssMiB(ctx.app.pid);
  const against = (miB: number) =>
    `${miB.toFixed(1)} MiB (${(miB / emptyMiB).toFixed(2)}x, +${(miB - emptyMiB).toFixed(1)} MiB)`;
  console.log(
    [
      `total PSS of the app's processes:`,
      `  empty app after 5 s: ${emptyMiB.toFixed(1)} MiB`,
      `  after ${250 - images} texts and ${images} images of ${IMAGE_SIDE}x${IMAGE_SIDE}, 5 s idle: ` +
        against(fullMiB),
      `  the same after one garbage collection in the page: ${against(collectedMiB)}`,
    ].join('\n'),
  );
});
