// Two app instances of one account, each with its own display and data folder, against one
// stand-in service: a copy on one reaches the other's list live, and so does every one of a quick
// series; a trash (and its undo) or a pin made in the other's picker comes back to the first; a
// long history made signed out goes up whole after a sign-in; while the service is down the app
// says so, and the copies made meanwhile arrive once it is back.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import {
  delay,
  desktopSession,
  localClipRecord,
  NO_CREDENTIAL_STORE,
  restartService,
  run,
  serviceClipsOf,
  serviceEnv,
  signInWithEmail,
  signOut,
  startSecondDevice,
  startServiceWithData,
  storeClips,
  storedClips,
  storeLongText,
  waitFor,
  watchRealtimeJoins,
  watchStoredLists,
  xclipCopy,
  type SecondDevice,
} from '../harness';

// The service keeps its data in a folder, so a test can stop it and start it again.
let service = await startServiceWithData();
const env = { ...serviceEnv(service), ...NO_CREDENTIAL_STORE };
const ctx = desktopSession({ display: { tray: false }, env });
const account = { email: `devices.${process.pid}@example.test`, password: 'devices-password' };
let other: SecondDevice;

beforeAll(async () => {
  other = await startSecondDevice(env);
  const joined = [watchRealtimeJoins(ctx.page), watchRealtimeJoins(other.page)];
  await signInWithEmail(ctx.page, account, 'Create Account');
  await signInWithEmail(other.page, account);
  // A change made before a device's channel is joined reaches it only with its next full sync,
  // 30 s later while its channel is live.
  await waitFor('both devices live', () => joined.every((isJoined) => isJoined()));
});

afterAll(async () => {
  await other?.stop();
  await service.stop();
});

// A text no other run copied. The time goes in base 36: thirteen decimal digits pass the card
// number check about one time in ten, and the copy would be held back as a secret.
function uniqueText(prefix: string): string {
  return `${prefix} ${Date.now().toString(36)}`;
}

async function stored(page: Page, content: string) {
  return (await storedClips(page)).find((clip) => clip.content === content);
}

// The row's button with this tooltip, in the picker of `page`.
async function pressRowButton(page: Page, content: string, tip: string): Promise<void> {
  const row = page.locator('.clip-card', { hasText: content });
  await waitFor(`the row of "${content}"`, async () => (await row.count()) === 1);
  await row.locator(`button[aria-label="${tip}"]`).click({ force: true });
}

// Copies on the first device and waits for its upload, then for the clip on the second device.
async function copyAcross(text: string): Promise<void> {
  await xclipCopy(ctx.display, text);
  await waitFor('the upload on the first device', async () => {
    const own = await stored(ctx.page, text);
    return own !== undefined && !own.id.startsWith('local_');
  });
  await waitFor('the copy on the second device', () => stored(other.page, text));
}

test('a copy on the first device appears in the second one’s list', async () => {
  const text = uniqueText('copied on the first device');
  await copyAcross(text);
  expect((await stored(other.page, text))?.id).toBe((await stored(ctx.page, text))?.id);
});

test('a pin and a trash in the second device’s picker reach the first device', async () => {
  const text = uniqueText('to pin and trash');
  await copyAcross(text);

  await pressRowButton(other.page, text, 'Pin clip');
  await waitFor(
    'the pin on the first device',
    async () => (await stored(ctx.page, text))?.is_pinned,
  );
  await pressRowButton(other.page, text, 'Move to Trash');
  await waitFor('the trash on the first device', async () => !(await stored(ctx.page, text)));
  expect(await stored(other.page, text)).toBeUndefined();
});

// The given texts in the order `listed` holds them (the newest copy first), missing ones left out.
function inListOrder(listed: readonly string[], texts: readonly string[]): string[] {
  return listed.filter((content) => texts.includes(content));
}

const contents = async (page: Page) => (await storedClips(page)).map((clip) => clip.content);
const serviceContents = async () =>
  (await serviceClipsOf(service, account)).map((clip) => clip.content);

test('a series of quick copies reaches the service and the second device, each one, in order', async () => {
  const texts = Array.from({ length: 20 }, (_, i) => uniqueText(`series copy ${i}`));
  for (const [i, text] of texts.entries()) {
    await xclipCopy(ctx.display, text);
    // The next copy follows the moment this one reaches the list, while its upload is on its
    // way; or the moment it reaches the second device, its upload answered and its live echo
    // back; or 300 to 700 ms later, in a fixed spread.
    if (i % 3 === 0) await waitFor(`copy ${i} in the list`, () => stored(ctx.page, text));
    else if (i % 3 === 1)
      await waitFor(`copy ${i} on the second device`, () => stored(other.page, text));
    else await delay(300 + ((i * 173) % 401));
  }
  const newestFirst = [...texts].reverse();
  const allConfirmed = async () => {
    const own = await storedClips(ctx.page);
    const series = own.filter((clip) => texts.includes(clip.content));
    return series.length === texts.length && series.every((clip) => !clip.id.startsWith('local_'));
  };
  await waitFor('every copy uploaded from the first device', allConfirmed).catch(() => undefined);
  expect(inListOrder(await contents(ctx.page), texts)).toEqual(newestFirst);
  expect(await allConfirmed()).toBe(true);
  expect(inListOrder(await serviceContents(), texts)).toEqual(newestFirst);
  await waitFor('every copy on the second device', async () => {
    const listed = await contents(other.page);
    return texts.every((text) => listed.includes(text));
  }).catch(() => undefined);
  expect(inListOrder(await contents(other.page), texts)).toEqual(newestFirst);
});

// With FW_SCREENSHOT_DIR set, the window of `page` in the light and the dark theme, as it is now.
async function shootBothThemes(page: Page, name: string): Promise<void> {
  const folder = process.env.FW_SCREENSHOT_DIR;
  if (!folder) return;
  mkdirSync(folder, { recursive: true });
  for (let turn = 0; turn < 2; turn += 1) {
    const theme = await page.evaluate(() => document.documentElement.dataset.theme);
    await page.screenshot({ path: path.join(folder, `${name}-${theme}.png`) });
    const toggle = theme === 'dark' ? 'Switch to light mode' : 'Switch to dark mode';
    await page.click(`button[aria-label="${toggle}"]`, { force: true });
  }
}

// Whether two boxes of the page overlap.
function overlaps(a: DOMRect, b: DOMRect): boolean {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

test('"Undo" after a trash brings the clip back on both devices; the toast leaves the pills free', async () => {
  const text = uniqueText('trashed and brought back');
  await copyAcross(text);
  await other.page.locator('.clip-card', { hasText: text }).hover({ force: true });
  await pressRowButton(other.page, text, 'Move to Trash');
  await waitFor('the trash on the first device', async () => !(await stored(ctx.page, text)));
  const undo = other.page.locator('.toast-banner button', { hasText: 'Undo' });
  await waitFor('the undo button', async () => (await undo.count()) === 1);
  const boxes = await other.page.evaluate(() =>
    [...document.querySelectorAll('.toast-banner, .transform-pill')].map((element) =>
      element.getBoundingClientRect().toJSON(),
    ),
  );
  const [toast, ...pills] = boxes as DOMRect[];
  expect(pills.length).toBeGreaterThan(0);
  expect(pills.filter((pill) => overlaps(toast!, pill))).toEqual([]);
  await shootBothThemes(other.page, 'undo-toast');
  await undo.click({ force: true });
  await waitFor('the clip back on the second device', () => stored(other.page, text));
  await waitFor('the clip back on the first device', () => stored(ctx.page, text));
  expect(await serviceContents()).toContain(text);
});

test('a long history made signed out goes up whole after a sign-in, in copy order, its pin kept', async () => {
  await signOut(ctx.page);
  const stamp = Date.now().toString(36);
  const start = Date.now() - 3_600_000;
  // 249 copies a second apart, the oldest (the 249th row) pinned; and one long text, kept here.
  const history = Array.from({ length: 249 }, (_, i) =>
    localClipRecord(`history ${i} ${stamp}`, start + i * 1000, { is_pinned: i === 0 }),
  );
  const long = localClipRecord(
    `long ${stamp}\n${'a long log line\n'.repeat(1200)}`,
    start + 249_500,
  );
  const newestFirst = [...history, long].sort((a, b) => b.created_at.localeCompare(a.created_at));
  // The long text as the app stores one: its beginning in the list, the whole in IndexedDB.
  const beginning = {
    ...long,
    content: long.content.slice(0, 2000),
    metadata: { textElsewhere: true },
  };
  await storeLongText(ctx.page, long.content_hash, long.content);
  await storeClips(
    ctx.page,
    newestFirst.map((clip) => (clip === long ? beginning : clip)),
  );
  await ctx.restart();
  const listings = await watchStoredLists(ctx.page);
  await signInWithEmail(ctx.page, account);
  await waitFor(
    'the history uploaded',
    async () =>
      (await storedClips(ctx.page))
        .filter((clip) => clip.id.startsWith('local_'))
        .every((clip) => clip.content_hash === long.content_hash),
    30_000,
  );
  // The full sync after the uploads brings the account's newest clip too.
  const newest = (await serviceClipsOf(service, account)).find((clip) => !clip.is_pinned)!;
  await waitFor(
    'the full sync',
    async () => (await stored(ctx.page, newest.content)) !== undefined,
  );

  // Every state the stored list went through holds the pinned clip, and the others newest first.
  const pinned = history[0]!.content;
  const copiedAt = new Map(newestFirst.map((clip) => [clip.content, clip.created_at]));
  for (const listing of await listings()) {
    expect(listing).toContain(pinned);
    const times = listing
      .filter((c) => c !== pinned && copiedAt.has(c))
      .map((c) => copiedAt.get(c)!);
    expect(times).toEqual([...times].sort().reverse());
  }
  const list = await storedClips(ctx.page);
  const onService = await serviceClipsOf(service, account);
  // Every unpinned clip of the account and the long one kept here, up to the 250 the list holds.
  const unpinned = onService.filter((clip) => !clip.is_pinned).length + 1;
  expect(list.filter((clip) => !clip.is_pinned)).toHaveLength(Math.min(250, unpinned));
  expect(list.filter((clip) => clip.is_pinned).map((clip) => clip.content)).toEqual([pinned]);
  expect(list[0]!.content).toBe(pinned);
  const local = list.filter((clip) => clip.id.startsWith('local_'));
  expect(local.map((clip) => clip.content_hash)).toEqual([long.content_hash]);
  expect(onService.filter((clip) => clip.content.includes(stamp))).toHaveLength(249);
  expect(onService[0]).toMatchObject({ content: pinned, is_pinned: true });
  await shootBothThemes(ctx.page, 'history-after-sign-in');
  // The long text stays labelled, is found by a search, and copies whole: it came back from
  // IndexedDB, while the stored list keeps its beginning.
  await ctx.page.fill('.search-input', `long ${stamp}`, { force: true });
  const row = ctx.page.locator('.clip-card', { hasText: 'Local only — too long to sync' });
  await waitFor('the long text’s row', async () => (await row.count()) === 1);
  await shootBothThemes(ctx.page, 'local-only-row');
  await row.locator('button[aria-label="Copy clip"]').click({ force: true, modifiers: ['Shift'] });
  const copied = () => run('xclip', ['-selection', 'clipboard', '-o'], ctx.display.env);
  await waitFor('the whole text on the clipboard', async () => (await copied()) === long.content);
  expect((await stored(ctx.page, beginning.content))?.metadata).toEqual({ textElsewhere: true });
  await ctx.page.fill('.search-input', '', { force: true });
  await waitFor('the history on the second device', async () => {
    const theirs = await storedClips(other.page);
    return theirs.find((clip) => clip.content === pinned)?.is_pinned;
  });
});

test('while the service is down the pill and the footer say so; back up, the copy reaches the other device', async () => {
  const text = uniqueText('copied while the service is down');
  const joined = [watchRealtimeJoins(ctx.page), watchRealtimeJoins(other.page)];
  service = await restartService(service, async () => {
    await xclipCopy(ctx.display, text);
    await waitFor('the pill to say so', async () =>
      (await ctx.page.locator('.status-pill').innerText()).includes('Offline'),
    );
    expect(await ctx.page.locator('.fw-footer-offline').innerText()).toBe(
      'Offline — 1 clip waiting',
    );
    await shootBothThemes(ctx.page, 'offline');
  });
  await waitFor('both channels joined again', () => joined.every((isJoined) => isJoined()), 40_000);
  await waitFor('the copy on the second device', () => stored(other.page, text), 40_000);
  // The second device may have the copy before the first has taken its upload's answer.
  await waitFor('the pill back to Live', async () =>
    (await ctx.page.locator('.status-pill').innerText()).includes('Live'),
  );
  expect(await ctx.page.locator('.fw-footer-offline').count()).toBe(0);
});
