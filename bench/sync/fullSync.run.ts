// One full sync in the page's own modules against the stand-in service: 20 clips copied here go
// up and the account's 170 clips (two pages of the listing) and its collections come down. Time
// (median and p95 over the runs) and bytes on the wire each way, through a counting loopback proxy;
// the baseline, measured in the same run through the same proxy, is the bare fetch of 150 clips.
// Then the first sync after signing in with a history of 249 clips made signed out, which goes up
// in back-to-back batches of 20, against the same sync with one batch waiting. FW_BENCH_RUNS
// changes the number of runs. Figures only: nothing here fails on time.
import { createHash } from 'node:crypto';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { authenticate, fetchClips, syncClips } from '../../client/src/api';
import { createApp } from '../../client/src/app';
import { isLocalClip } from '../../client/src/capture';
import type { ClipUploadItem } from '../../client/src/records';
import type { StoredSession } from '../../client/src/storage';
import { fakeHost } from '../../client/src/test-support/fakeHost';
import { manualTimers } from '../../client/src/test-support/manualTimers';
import { installFreshStores } from '../../client/src/test-support/stores';
import { median, percentile } from '../../e2e/harness/figures';
import { startService, type RunningService } from '../../service/tests-js/service-process';
import { startWireCounter, type WireCounter } from './wireCounter';

const runs = Number(process.env.FW_BENCH_RUNS ?? 10);
let service: RunningService;
let wire: WireCounter;

beforeAll(async () => {
  service = await startService();
  wire = await startWireCounter(service.baseUrl);
});

afterAll(async () => {
  await wire?.close();
  await service?.stop();
});

const hash = (text: string) => createHash('sha256').update(text).digest('hex');

function item(content: string, at: number): ClipUploadItem {
  return {
    content,
    content_hash: hash(content),
    source_domain: 'desktop:linux',
    copied_at: new Date(Date.UTC(2026, 0, 1) + at * 1000).toISOString(),
    clip_type: 'text',
    metadata: null,
    collection_id: null,
    tags: ['desktop'],
  };
}

// An account whose session goes through the proxy, holding 150 clips stored by another device.
async function accountWith150Clips(run: number): Promise<StoredSession> {
  const outcome = await authenticate(
    'signup',
    `bench${run}.${Date.now()}@example.test`,
    'bench-password',
    wire.url,
  );
  if (!('session' in outcome)) throw new Error(JSON.stringify(outcome));
  const direct = { ...outcome.session, serverUrl: service.baseUrl };
  for (let batch = 0; batch < 150; batch += 20) {
    const items = Array.from({ length: 20 }, (_, i) =>
      item(`run ${run} service clip ${batch + i} ${'x'.repeat(120)}`, batch + i),
    );
    const stored = await syncClips(direct, items.slice(0, 150 - batch));
    if (!stored.ok) throw new Error(stored.error);
  }
  return outcome.session;
}

interface Figure {
  ms: number;
  sent: number;
  received: number;
}

async function measured(action: () => Promise<unknown>): Promise<Figure> {
  wire.reset();
  const started = performance.now();
  await action();
  return { ms: performance.now() - started, sent: wire.sent, received: wire.received };
}

function line(name: string, figures: Figure[]): string {
  const times = figures.map((f) => f.ms).sort((a, b) => a - b);
  const kib = (bytes: number) => (bytes / 1024).toFixed(1);
  return (
    `${name}: median ${median(times).toFixed(1)} ms, p95 ${percentile(times, 95).toFixed(1)} ms; ` +
    `sent ${kib(median(figures.map((f) => f.sent)))} KiB, received ${kib(median(figures.map((f) => f.received)))} KiB`
  );
}

async function copyHere(app: ReturnType<typeof createApp>, content: string): Promise<void> {
  await app.capture.handleClipboardChanged({
    kind: 'text',
    content,
    contentHash: hash(content),
    imageBase64: null,
    width: null,
    height: null,
    sourceDomain: 'desktop:linux',
    copiedAt: '0',
  });
}

test(`a full sync of 170 clips with 20 uploads, over ${runs} runs`, async () => {
  const syncs: Figure[] = [];
  const fetches: Figure[] = [];
  for (let run = 0; run < runs; run += 1) {
    installFreshStores();
    const timers = manualTimers();
    const host = fakeHost();
    const app = createApp({ host, timers });
    for (let i = 0; i < 20; i += 1) {
      await copyHere(app, `run ${run} copied here ${i} ${'y'.repeat(120)}`);
    }
    const session = await accountWith150Clips(run);
    app.session.update(() => session);
    syncs.push(await measured(() => app.sync.syncNow({ withMessages: false })));
    // The account now holds 170 clips; the list holds them all, the 20 uploads among them.
    expect(app.clips.get()).toHaveLength(170);
    expect(app.clips.get().filter(isLocalClip)).toHaveLength(0);
    fetches.push(await measured(() => fetchClips(session)));
  }
  const ratio = median(syncs.map((f) => f.ms)) / median(fetches.map((f) => f.ms));
  console.log(
    [
      line('full sync (20 up, 170 + collections down)', syncs),
      line('baseline: GET /api/clips?limit=150 alone', fetches),
      `full sync / baseline time: ${ratio.toFixed(2)}×`,
    ].join('\n'),
  );
});

test(`the first sync after a sign-in with 249 clips made signed out, over ${runs} runs`, async () => {
  const figures = new Map<number, Figure[]>([
    [249, []],
    [20, []],
  ]);
  for (let run = 0; run < runs; run += 1) {
    for (const [waiting, taken] of figures) {
      installFreshStores();
      const app = createApp({ host: fakeHost(), timers: manualTimers() });
      for (let i = 0; i < waiting; i += 1) {
        await copyHere(app, `run ${run} of ${waiting}: signed out ${i} ${'z'.repeat(120)}`);
      }
      const outcome = await authenticate(
        'signup',
        `backlog${run}.${waiting}.${Date.now()}@example.test`,
        'bench-password',
        wire.url,
      );
      if (!('session' in outcome)) throw new Error(JSON.stringify(outcome));
      app.session.update(() => outcome.session);
      taken.push(await measured(() => app.sync.syncNow({ withMessages: false })));
      expect(app.clips.get().filter(isLocalClip)).toHaveLength(0);
    }
  }
  const [all, one] = [figures.get(249)!, figures.get(20)!];
  const ratio = median(all.map((f) => f.ms)) / median(one.map((f) => f.ms));
  console.log(
    [
      line('first sync, 249 waiting (13 batches, then the 249 down)', all),
      line('baseline: first sync, 20 waiting (1 batch, then the 20 down)', one),
      `249 waiting / 20 waiting time: ${ratio.toFixed(2)}×`,
    ].join('\n'),
  );
});
