// Image clips kept by the host in the real app: many photos and a restart lose no clip, a large
// photo goes back to the clipboard at full size, the store holds one file per distinct image and
// none once the clips are gone, a list stored by an earlier version moves into the store, and
// the page's memory is released once the window is hidden.
import { expect, test } from 'vitest';
import type { Clip } from '../../client/src/records';
import { clip } from '../../client/src/test-support/clips';
import {
  desktopSession,
  invoke,
  makeImage,
  pngSize,
  sha256Hex,
  storeClips,
  storedClips,
  storedImageNames,
  waitFor,
  xclipCopy,
  xclipPastePng,
} from '../harness';

const ctx = desktopSession({ display: { tray: false } });
const PHOTOS = 40;

const imageClips = async () =>
  (await storedClips(ctx.page)).filter((clip) => clip.clip_type === 'image');

// Copies a PNG as another program does; answers the clip it became, once it is stored on top.
async function copyImage(png: Buffer, count: number): Promise<Clip> {
  await xclipCopy(ctx.display, png, 'image/png');
  return waitFor(`image ${count} listed`, async () => {
    const images = await imageClips();
    return images.length === count ? images[0]! : null;
  });
}

// Photo-like pictures, each different (plasma is random), made a few at a time.
async function photos(count: number, width: number, height: number): Promise<Buffer[]> {
  const made: Buffer[] = [];
  for (let at = 0; at < count; at += 8) {
    const batch = Array.from({ length: Math.min(8, count - at) }, () =>
      makeImage('plasma:', width, height, 'png'),
    );
    made.push(...(await Promise.all(batch)));
  }
  return made;
}

test(`${PHOTOS} photos and a restart lose no clip; the large one comes back at full size`, async () => {
  const pictures = await photos(PHOTOS, 1300, 900);
  for (const [i, picture] of pictures.entries()) await copyImage(picture, i + 1);
  // The same photo copied again is one clip and one file.
  await xclipCopy(ctx.display, 'a text between two copies of a photo');
  await waitFor(
    'the text listed',
    async () => (await storedClips(ctx.page))[0]?.clip_type === 'text',
  );
  await xclipCopy(ctx.display, pictures[0]!, 'image/png');
  await waitFor('the first photo on top again', async () => {
    const [top] = await storedClips(ctx.page);
    return top?.clip_type === 'image' && (await imageClips()).length === PHOTOS;
  });
  const large = await copyImage(await makeImage('plasma:', 3000, 2000, 'png'), PHOTOS + 1);
  expect(large.content).toBe('Clipboard Image (3000x2000)');

  const before = await storedClips(ctx.page);
  await ctx.restart();
  const after = await storedClips(ctx.page);
  expect(after).toEqual(before);
  expect(after).toHaveLength(PHOTOS + 2);
  const fingerprints = (await imageClips()).map((clip) => clip.metadata?.imageFingerprint);
  expect(new Set(fingerprints).size).toBe(PHOTOS + 1);
  expect(storedImageNames(ctx.app.dataHome)).toEqual([...fingerprints].sort());
  expect(JSON.stringify(after)).not.toContain('base64');

  // Enter on the top row: the photo as it was copied, not a scaled copy of it.
  await ctx.page.click('.clip-card[data-idx="0"]', { force: true });
  const pasted = await waitFor('the photo on the clipboard', async () => {
    const png = await xclipPastePng(ctx.display).catch(() => null);
    return png && pngSize(png)[0] === 3000 ? png : null;
  });
  expect(pngSize(pasted)).toEqual([3000, 2000]);
}, 300_000);

test('a trashed image leaves the store at once; the rest go at the start after their clips', async () => {
  const images = await imageClips();
  expect(images.length).toBeGreaterThan(1);
  const [top] = await storedClips(ctx.page);
  await ctx.page.click('.clip-card[data-idx="0"] .icon-btn.danger', { force: true });
  await waitFor(
    'the trashed image gone from the store',
    () => !storedImageNames(ctx.app.dataHome).includes(top!.metadata!.imageFingerprint!),
  );
  expect(storedImageNames(ctx.app.dataHome)).toHaveLength(images.length - 1);

  await storeClips(
    ctx.page,
    (await storedClips(ctx.page)).filter((clip) => clip.clip_type !== 'image'),
  );
  await ctx.restart();
  await waitFor('the store empty', () => storedImageNames(ctx.app.dataHome).length === 0);
  expect((await storedClips(ctx.page)).map((clip) => clip.clip_type)).toEqual(['text']);
});

test('a list stored by an earlier version moves its pictures into the store at the first start', async () => {
  const png = await makeImage('gradient:#f97316-#7c3aed', 640, 400, 'png');
  const at = new Date().toISOString();
  const old = clip('local_1767225600000_abcde', {
    content: 'Clipboard Image (640x400)',
    content_hash: sha256Hex(png),
    is_pinned: true,
    clip_type: 'image',
    metadata: {
      imageBase64: `data:image/png;base64,${png.toString('base64')}`,
      thumbnailBase64: `data:image/png;base64,${png.toString('base64')}`,
      width: 640,
      height: 400,
      mimeType: 'image/png',
    },
    created_at: at,
    last_copied_at: at,
  });
  await storeClips(ctx.page, [old, ...(await storedClips(ctx.page))]);
  await ctx.restart();
  const [moved] = await waitFor('the picture moved', async () => {
    const clips = await storedClips(ctx.page);
    return clips[0]?.metadata?.imageFingerprint ? clips : null;
  });
  expect(moved).toEqual({
    ...old,
    metadata: {
      width: 640,
      height: 400,
      mimeType: 'image/png',
      imageFingerprint: moved!.metadata!.imageFingerprint,
    },
  });
  expect(storedImageNames(ctx.app.dataHome)).toEqual([moved!.metadata!.imageFingerprint]);
  await waitFor('its row drawn from the host', () =>
    ctx.page.evaluate(
      () =>
        document
          .querySelector<HTMLImageElement>('.clip-card[data-idx="0"] .clip-thumb')
          ?.src.startsWith('ferrowyn://thumbnail/') ?? false,
    ),
  );
});

test("a while after the window hides, the page's garbage is collected in full", async () => {
  await invoke(ctx.page, 'show_window');
  await ctx.page.evaluate(() => {
    const scope = globalThis as unknown as { gc(): void; fwCollections: number };
    const collect = scope.gc;
    scope.fwCollections = 0;
    scope.gc = () => {
      scope.fwCollections += 1;
      collect();
    };
  });
  await invoke(ctx.page, 'hide_window');
  await waitFor('a collection once hidden', () =>
    ctx.page.evaluate(
      () => (globalThis as unknown as { fwCollections: number }).fwCollections === 1,
    ),
  );
});
