// The clips' pictures kept by the host: a fake host's store and a manual clock, and the real
// stand-in service where an upload or a sync takes part.
import { afterEach, beforeEach, describe, expect, test } from 'vitest';
import { fetchClips, syncClips } from '../api';
import { createApp, type App } from '../app';
import type { Clip } from '../records';
import { LOCAL_CLIPS_KEY } from '../storage';
import {
  fakeHost,
  fakePngDataUrl,
  installFreshStores,
  manualTimers,
  signUp,
  type FakeHost,
  type ManualTimers,
  type MemoryStorage,
} from '../test-support';
import { clip } from '../test-support/clips';
import { imageStoreLine } from './StorageLines';
import { RETAIN_DELAY_MS, storedImageOf } from '.';

let storage: MemoryStorage;
let host: FakeHost;
let timers: ManualTimers;
const running: (() => void)[] = [];

beforeEach(() => {
  storage = installFreshStores();
  host = fakeHost();
  timers = manualTimers();
});

afterEach(() => {
  for (const stop of running.splice(0)) stop();
});

function startImages(): App {
  const app = createApp({ host, timers });
  running.push(app.images.start(app.clips));
  return app;
}

// Lets the host answer every picture handed to it, one after the other, and the retains that
// follow the changes, until no command is called any more.
async function settled(): Promise<void> {
  for (let calls = -1; calls !== host.calls.length;) {
    calls = host.calls.length;
    await host.idle();
    await timers.advance(RETAIN_DELAY_MS);
  }
}

const callsOf = (command: string) => host.calls.filter((call) => call.command === command);

function storedList(): Clip[] {
  return JSON.parse(storage.entries.get(LOCAL_CLIPS_KEY) ?? '[]') as Clip[];
}

// As the watcher does: the image goes into the host's store, the page gets its fingerprint.
async function capture(app: App, seed: string, width = 1600, height = 900): Promise<string> {
  const { fingerprint } = await host.storeImage(fakePngDataUrl(width, height, seed));
  await app.capture.handleClipboardChanged({
    kind: 'image',
    content: `Clipboard Image (${width}x${height})`,
    contentHash: fingerprint,
    imageBase64: null,
    width,
    height,
    sourceDomain: 'desktop:linux',
    copiedAt: '1767225600000',
  });
  return fingerprint;
}

function imageClip(id: string, metadata: Clip['metadata']): Clip {
  return clip(id, { clip_type: 'image', content: 'Clipboard Image (900x600)', metadata });
}

describe('pictures the page carries go to the host', () => {
  test('a list stored by an earlier version moves its pictures into the store, once', async () => {
    const photo = fakePngDataUrl(900, 600, 'photo');
    const snapshot = fakePngDataUrl(320, 200, 'snip');
    const component = clip('svc_3', {
      clip_type: 'component',
      content: '<button>Go</button>',
      metadata: { thumbnailBase64: snapshot, componentHtml: '<button>Go</button>' },
    });
    const text = clip('local_2', { content: 'a text between them' });
    storage.setItem(
      LOCAL_CLIPS_KEY,
      JSON.stringify([
        imageClip('local_1', {
          imageBase64: photo,
          thumbnailBase64: fakePngDataUrl(96, 64, 'thumb'),
          width: 900,
          height: 600,
          mimeType: 'image/png',
        }),
        text,
        component,
        imageClip('local_4', { imageBase64: 'data:image/png;base64,bm90IGEgcGljdHVyZQ==' }),
      ]),
    );
    const app = startImages();
    await settled();

    const [image, unchanged, snip, broken] = app.clips.get();
    const photoAt = storedImageOf(image!)!;
    const snipAt = storedImageOf(snip!)!;
    expect(host.images.get(photoAt)?.dataUrl).toBe(photo);
    expect(host.images.get(snipAt)?.dataUrl).toBe(snapshot);
    expect(image!.metadata).toEqual({
      imageFingerprint: photoAt,
      width: 900,
      height: 600,
      mimeType: 'image/png',
    });
    expect(snip!.metadata).toEqual({
      componentHtml: '<button>Go</button>',
      imageFingerprint: snipAt,
      width: 320,
      height: 200,
    });
    // What is no picture at all is dropped; the clip stays.
    expect(broken!.metadata).toEqual({});
    expect(unchanged).toEqual(text);
    expect(storage.entries.get(LOCAL_CLIPS_KEY)).not.toContain('base64');
    expect(storedList()).toEqual(app.clips.get());
    expect(callsOf('retain_images').at(-1)?.args).toEqual([[photoAt, snipAt], []]);
    expect(app.images.stats.get()?.count).toBe(2);

    const stores = callsOf('store_image').length;
    startImages();
    await settled();
    expect(callsOf('store_image')).toHaveLength(stores);
  });

  test('a picture that arrives from the service is stored once and kept through later syncs', async () => {
    const session = await signUp();
    const picture = fakePngDataUrl(1300, 900, 'from another device');
    const uploaded = await syncClips(session, [
      {
        content: 'Clipboard Image (1300x900)',
        content_hash: 'e'.repeat(64),
        source_domain: 'desktop:linux',
        copied_at: '2026-01-15T10:00:00.000Z',
        clip_type: 'image',
        metadata: { imageBase64: picture, width: 1300, height: 900, mimeType: 'image/png' },
        collection_id: null,
        tags: ['desktop'],
      },
    ]);
    if (!uploaded.ok) throw new Error(uploaded.error);
    const app = startImages();
    app.session.update(() => session);
    for (let round = 0; round < 3; round += 1) {
      await app.sync.syncNow({ withMessages: false });
      await settled();
    }
    const [arrived] = app.clips.get();
    expect(arrived!.id).toBe(uploaded.clips[0]!.id);
    expect(host.images.get(storedImageOf(arrived!)!)?.dataUrl).toBe(picture);
    expect(arrived!.metadata?.imageBase64).toBeUndefined();
    expect(callsOf('store_image')).toHaveLength(1);
  });
});

describe('captured images', () => {
  test('signed in, the upload carries the host-made picture and the answer keeps the reference', async () => {
    const session = await signUp();
    const app = startImages();
    app.session.update(() => session);
    const fingerprint = await capture(app, 'a 3000 x 2000 photo', 3000, 2000);

    const [uploaded] = app.clips.get();
    expect(uploaded!.id).not.toMatch(/^local_/);
    expect(uploaded!.metadata).toEqual({
      imageFingerprint: fingerprint,
      width: 3000,
      height: 2000,
      mimeType: 'image/png',
    });
    const [onService] = await fetchClips(session);
    expect(onService!.metadata).toEqual({
      imageBase64: host.images.get(fingerprint)!.dataUrl,
      thumbnailBase64: `data:image/png;base64,thumb-of-${fingerprint.slice(0, 8)}`,
      width: 3000,
      height: 2000,
      mimeType: 'image/png',
    });
    // Synced back, the clip still refers to the stored picture, which copies at full size.
    await app.sync.syncNow({ withMessages: false });
    await settled();
    expect(storedImageOf(app.clips.get()[0]!)).toBe(fingerprint);
    expect(callsOf('store_image')).toHaveLength(1);
    await app.picker.copyClip(app.clips.get()[0]!, { shift: true });
    expect(callsOf('write_clipboard_stored_image').map((call) => call.args)).toEqual([
      [fingerprint],
    ]);
    expect(host.clipboardImage).toBe(host.images.get(fingerprint)!.dataUrl);
  });

  test('the host keeps only what the list refers to, and over its cap the oldest unpinned go', async () => {
    const app = startImages();
    const [oldest, older, newer, newest] = [
      await capture(app, 'first'),
      await capture(app, 'second'),
      await capture(app, 'third'),
      await capture(app, 'fourth'),
    ];
    await app.capture.handleClipboardChanged({
      kind: 'text',
      content: 'a text on top',
      contentHash: 'd'.repeat(64),
      imageBase64: null,
      width: null,
      height: null,
      sourceDomain: 'desktop:linux',
      copiedAt: '1767225600000',
    });
    await settled();
    expect([...host.images.keys()].sort()).toEqual([oldest, older, newer, newest].sort());

    // Trashed, then the oldest pinned and the cap lowered to two pictures' worth.
    const byImage = (fingerprint: string) =>
      app.clips.get().find((listed) => storedImageOf(listed) === fingerprint)!;
    await app.sync.trashClip(byImage(newest));
    await app.sync.togglePin(byImage(oldest));
    host.imageCapBytes = 2 * host.images.get(oldest)!.dataUrl.length;
    await settled();
    expect(host.images.has(newest)).toBe(false);
    expect(app.clips.get().map((listed) => storedImageOf(listed))).toEqual([null, newer, oldest]);
    expect([...host.images.keys()].sort()).toEqual([newer, oldest].sort());
    expect(app.images.stats.get()).toEqual({
      count: 2,
      bytes: 2 * host.images.get(oldest)!.dataUrl.length,
    });
  });
});

test.each([
  [{ count: 0, bytes: 0 }, 'Images: 0 · 0 MiB'],
  [{ count: 3, bytes: 1.26 * 2 ** 20 }, 'Images: 3 · 1.3 MiB'],
  [{ count: 41, bytes: 38.4 * 2 ** 20 }, 'Images: 41 · 38 MiB'],
])('the settings line for %o reads %s', (stats, line) => {
  expect(imageStoreLine(stats)).toBe(line);
});
