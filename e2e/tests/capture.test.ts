// Capture in the real app: copies made with xclip become clips in the persisted list and survive
// a restart, a copied credential is held back without pulling the window up, an image is kept by
// the host and its row draws the host's thumbnail.
import { expect, test } from 'vitest';
import {
  desktopSession,
  findMainWindow,
  invoke,
  isMapped,
  makeImage,
  pngSize,
  sha256Hex,
  storedClips as storedListOf,
  storedImage,
  waitFor,
  xclipCopy,
} from '../harness';
import type { Clip } from '../../client/src/records';

const ctx = desktopSession({ display: { tray: false } });
const storedClips = () => storedListOf(ctx.page);

async function topClipOf(content: string): Promise<Clip> {
  return waitFor(`"${content.slice(0, 30)}" on top of the stored list`, async () => {
    const [top] = await storedClips();
    return top?.content_hash === sha256Hex(content.trim()) ? top : null;
  });
}

test('a text copy becomes the top clip of the stored list and is still there after a restart', async () => {
  const text = 'kubectl get pods --all-namespaces';
  await xclipCopy(ctx.display, text);
  const clip = await topClipOf(text);
  expect(clip).toMatchObject({ content: text, clip_type: 'code', user_id: 'local' });
  expect(clip.id).toMatch(/^local_\d+_[0-9a-z]{5}$/);

  await ctx.restart();
  expect((await storedClips())[0]).toEqual(clip);
});

test('a copied API key stores nothing and leaves the window hidden; the banner waits in the picker', async () => {
  const main = await findMainWindow(ctx.display);
  await invoke(ctx.page, 'hide_window');
  await waitFor('the window hidden', async () => !(await isMapped(ctx.display, main)));
  const before = await storedClips();

  await xclipCopy(ctx.display, `sk_live_${'a1B2c3D4e5F6g7H8i9J0k1L2'}`);
  const toast = await waitFor('the toast', () =>
    ctx.page.evaluate(() => document.querySelector('.toast-banner')?.textContent ?? null),
  );
  expect(toast).toBe('Blocked Stripe Live Key from plaintext sync — click Save to Secret Vault');
  expect(await isMapped(ctx.display, main)).toBe(false);
  expect(await ctx.page.textContent('.fw-bar-pending .fw-bar-text')).toBe(
    'Detected Stripe Live Key (blocked from plaintext)',
  );
  expect(await storedClips()).toEqual(before);
});

test('an image copy refers to the PNG the host stored, and its row draws the 96-pixel thumbnail', async () => {
  const png = await makeImage('plasma:', 400, 300, 'png');
  await xclipCopy(ctx.display, png, 'image/png');
  const clip = await waitFor('the image on top', async () => {
    const [top] = await storedClips();
    return top?.clip_type === 'image' ? top : null;
  });
  const fingerprint = clip.content_hash;
  expect(clip.metadata).toEqual({
    imageFingerprint: fingerprint,
    width: 400,
    height: 300,
    mimeType: 'image/png',
  });
  expect(pngSize(storedImage(ctx.app.dataHome, fingerprint))).toEqual([400, 300]);
  const drawn = await waitFor('the thumbnail drawn', () =>
    ctx.page.evaluate(() => {
      const img = document.querySelector<HTMLImageElement>('.clip-card .clip-thumb');
      return img?.complete && img.naturalWidth > 0
        ? { src: img.src, size: [img.naturalWidth, img.naturalHeight] }
        : null;
    }),
  );
  expect(drawn).toEqual({ src: `ferrowyn://thumbnail/${fingerprint}`, size: [96, 72] });
  // The page may show the stored image itself, and nothing else the host holds.
  const fetched = await ctx.page.evaluate(async (at) => {
    const load = (src: string) =>
      new Promise<number>((resolve) => {
        const img = new Image();
        img.onload = () => resolve(img.naturalWidth);
        img.onerror = () => resolve(-1);
        img.src = src;
      });
    return [
      await load(`ferrowyn://image/${at}`),
      await load(`ferrowyn://image/${'0'.repeat(64)}`),
      await load(`ferrowyn://image/..%2F..%2Fprofile`),
    ];
  }, fingerprint);
  expect(fetched).toEqual([400, -1, -1]);
});
