// The clipboard watcher and writer in the real app on a real X display: copies made by other
// programs reach the page (quick bursts one by one, images by the fingerprint of the PNG the host
// stores, large photos at full size), the host's own writes do not come back, concealed content
// and paused copies are skipped.
import { beforeAll, beforeEach, describe, expect, test } from 'vitest';
import {
  clearEvents,
  dataUrlBytes,
  delay,
  desktopSession,
  invoke,
  makeImage,
  pngSize,
  recordEvents,
  recordedEvents,
  sha256Hex,
  storedImage,
  waitFor,
  xclipBurst,
  xclipCopy,
  xclipPastePng,
  type RecordedEvent,
} from '../harness';
import type { ClipboardPayload } from '../../client/src/host/types';

const ctx = desktopSession({ display: { tray: false } });
let sentinels = 0;

beforeAll(async () => {
  await recordEvents(ctx.page, ['clipboard-changed']);
});

beforeEach(async () => {
  await clearEvents(ctx.page);
});

async function payloads(): Promise<ClipboardPayload[]> {
  return (await recordedEvents(ctx.page)).map((e: RecordedEvent) => e.payload as ClipboardPayload);
}

async function nextPayload(count = 1): Promise<ClipboardPayload[]> {
  return waitFor(`${count} clipboard-changed event(s)`, async () => {
    const got = await payloads();
    return got.length >= count ? got : null;
  });
}

// Lets several 450 ms ticks pass over the current clipboard, then copies a fresh text and waits
// for it: every event the ticks produced is recorded before the sentinel's.
async function eventsBeforeSentinel(): Promise<ClipboardPayload[]> {
  await delay(1500);
  const sentinel = `sentinel ${++sentinels}`;
  await xclipCopy(ctx.display, sentinel);
  const all = await waitFor('the sentinel copy', async () => {
    const got = await payloads();
    return got.some((p) => p.content === sentinel) ? got : null;
  });
  return all.slice(
    0,
    all.findIndex((p) => p.content === sentinel),
  );
}

describe('copies by other programs', () => {
  test('a text copy becomes one event with the full payload', async () => {
    await xclipCopy(ctx.display, '  hello from xclip\n');
    const [payload] = await nextPayload();
    expect(Object.keys(payload!)).toEqual([
      'kind',
      'content',
      'contentHash',
      'imageBase64',
      'width',
      'height',
      'sourceDomain',
      'copiedAt',
    ]);
    expect(payload).toMatchObject({
      kind: 'text',
      content: '  hello from xclip\n',
      contentHash: sha256Hex('hello from xclip'),
      imageBase64: null,
      width: null,
      height: null,
      sourceDomain: 'desktop:linux',
    });
    expect(payload!.copiedAt).toMatch(/^[1-9][0-9]{12}$/);
    expect(await eventsBeforeSentinel()).toHaveLength(1);
  });

  test('an image/png copy becomes an image event naming the PNG the host stored', async () => {
    await xclipCopy(ctx.display, await makeImage('gradient:red-blue', 64, 48, 'png'), 'image/png');
    const [payload] = await nextPayload();
    expect(payload).toMatchObject({
      kind: 'image',
      content: 'Clipboard Image (64x48)',
      imageBase64: null,
      width: 64,
      height: 48,
    });
    const png = storedImage(ctx.app.dataHome, payload!.contentHash);
    expect(pngSize(png)).toEqual([64, 48]);
    expect(payload!.contentHash).toBe(sha256Hex(png));
    // A thumbnail is never larger than its image.
    expect(pngSize(storedImage(ctx.app.dataHome, payload!.contentHash, true))).toEqual([64, 48]);
  });
});

describe('copies in quick succession and large photos', () => {
  test('a burst of 20 copies 30 ms apart arrives in order, each copy at most once', async () => {
    const texts = Array.from({ length: 20 }, (_, i) => `burst copy ${i}`);
    await xclipBurst(ctx.display, texts, 30);
    const contents = (await eventsBeforeSentinel()).map((p) => p.content);
    // A copy replaced before it could be read is lost; none comes twice or out of order, and
    // the last one, still on the clipboard, always arrives.
    const positions = contents.map((c) => texts.indexOf(c));
    expect(positions.every((p) => p >= 0)).toBe(true);
    expect(positions).toEqual([...new Set(positions)].sort((a, b) => a - b));
    expect(positions.at(-1)).toBe(19);
    console.log(`burst of 20 copies 30 ms apart: ${contents.length} reported`);
  });

  test('a 3000 x 2000 photo is reported once at full size; its upload picture fits the limit', async () => {
    await xclipCopy(ctx.display, await makeImage('plasma:', 3000, 2000, 'png'), 'image/png');
    const [payload] = await nextPayload();
    expect(payload).toMatchObject({
      kind: 'image',
      content: 'Clipboard Image (3000x2000)',
      imageBase64: null,
      width: 3000,
      height: 2000,
    });
    expect(pngSize(storedImage(ctx.app.dataHome, payload!.contentHash))).toEqual([3000, 2000]);
    const upload = await invoke(ctx.page, 'get_image_upload', {
      fingerprint: payload!.contentHash,
    });
    const { imageBase64, width, height } = (upload as { value: Record<string, unknown> }).value;
    expect(String(imageBase64).length).toBeLessThanOrEqual(1_800_000);
    expect(pngSize(dataUrlBytes(String(imageBase64)))).toEqual([width, height]);
    expect(Number(width) / Number(height)).toBeCloseTo(1.5, 2);
    expect(await eventsBeforeSentinel()).toEqual([payload]);
  });

  test('copies made while paused are never read; the one there at resume is', async () => {
    await invoke(ctx.page, 'set_capture_paused', { paused: true });
    await xclipCopy(ctx.display, 'copied while paused');
    await xclipCopy(ctx.display, 'replaced while paused');
    await invoke(ctx.page, 'set_capture_paused', { paused: false });
    const [payload] = await nextPayload();
    expect(payload!.content).toBe('replaced while paused');
    expect(await eventsBeforeSentinel()).toHaveLength(1);
  });
});

describe('writes by the host', () => {
  test('a captured image written back gives no event', async () => {
    await xclipCopy(
      ctx.display,
      await makeImage('gradient:#00ff0080-#ff000010', 50, 20, 'png'),
      'image/png',
    );
    const [captured] = await nextPayload();
    await xclipCopy(ctx.display, 'something else');
    await nextPayload(2);
    await clearEvents(ctx.page);
    expect(
      await invoke(ctx.page, 'write_clipboard_stored_image', {
        fingerprint: captured!.contentHash,
      }),
    ).toEqual({ ok: true, value: null });
    // The stored PNG itself is what a program pasting it gets.
    expect(sha256Hex(await xclipPastePng(ctx.display))).toBe(captured!.contentHash);
    expect(await invoke(ctx.page, 'capture_clipboard_now')).toEqual({ ok: true, value: false });
    expect(await eventsBeforeSentinel()).toEqual([]);
  });

  test('a JPEG written back comes back once, as the PNG of its pixels', async () => {
    const jpeg = await makeImage('gradient:yellow-navy', 40, 30, 'jpeg');
    expect(
      await invoke(ctx.page, 'write_clipboard_image', {
        dataUrl: `data:image/jpeg;base64,${jpeg.toString('base64')}`,
      }),
    ).toEqual({ ok: true, value: null });
    const [payload] = await nextPayload();
    expect(payload).toMatchObject({ kind: 'image', width: 40, height: 30 });
    expect(pngSize(storedImage(ctx.app.dataHome, payload!.contentHash))).toEqual([40, 30]);
    expect(await eventsBeforeSentinel()).toHaveLength(1);
  });

  test('a written text is not captured, and the write errors keep their prefixes', async () => {
    expect(await invoke(ctx.page, 'write_clipboard_text', { text: 'picked\r\nclip' })).toEqual({
      ok: true,
      value: null,
    });
    expect(await eventsBeforeSentinel()).toEqual([]);
    const bad = await invoke(ctx.page, 'write_clipboard_image', { dataUrl: 'data:,QUI' });
    expect(bad.ok).toBe(false);
    expect(String((bad as { error: unknown }).error)).toMatch(/^Invalid image base64: /);
  });

  test('concealed content is never reported, even when the slot no longer matches it', async () => {
    expect(
      await invoke(ctx.page, 'write_clipboard_text', {
        text: 'revealed-secret-9f3',
        concealed: true,
      }),
    ).toEqual({ ok: true, value: null });
    // Bytes that are not an image: the slot takes their fingerprint, the clipboard keeps the secret.
    const notImage = await invoke(ctx.page, 'write_clipboard_image', {
      dataUrl: 'data:,aGVsbG8=',
    });
    expect(String((notImage as { error: unknown }).error)).toMatch(/^Invalid image data: /);
    expect(await invoke(ctx.page, 'capture_clipboard_now')).toEqual({ ok: true, value: false });
    expect(await eventsBeforeSentinel()).toEqual([]);
  });
});
