// The clipboard watcher and writer in the real app on a real X display: copies made by other
// programs reach the page, the host's own writes do not come back, concealed content is skipped.
import { beforeAll, beforeEach, describe, expect, test } from 'vitest';
import {
  clearEvents,
  dataUrlBytes,
  delay,
  desktopSession,
  invoke,
  makeImage,
  recordEvents,
  recordedEvents,
  sha256Hex,
  waitFor,
  xclipCopy,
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

  test('an image/png copy becomes an image event carrying the watcher own PNG', async () => {
    await xclipCopy(ctx.display, await makeImage('gradient:red-blue', 64, 48, 'png'), 'image/png');
    const [payload] = await nextPayload();
    expect(payload).toMatchObject({
      kind: 'image',
      content: 'Clipboard Image (64x48)',
      width: 64,
      height: 48,
    });
    expect(payload!.imageBase64!.startsWith('data:image/png;base64,')).toBe(true);
    const png = dataUrlBytes(payload!.imageBase64!);
    expect(png.subarray(1, 4).toString()).toBe('PNG');
    expect(payload!.contentHash).toBe(sha256Hex(png));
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
      await invoke(ctx.page, 'write_clipboard_image', { dataUrl: captured!.imageBase64 }),
    ).toEqual({
      ok: true,
      value: null,
    });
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
    expect(dataUrlBytes(payload!.imageBase64!).subarray(1, 4).toString()).toBe('PNG');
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
