// The history card of the settings screen in the real app, driven through its buttons and its
// confirmation sheet: an export writes every clip whole (a long text, a picture at full size,
// pins) to a private JSON file and leaves the vault's item out; a clear keeps the pinned clips
// unless asked; an import brings every cleared clip back whole, and a second one adds nothing.
// Screenshots of the card and the sheet in both themes are kept in FW_SCREENSHOT_DIR when set.
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import type { Clip } from '../../client/src/records';
import {
  confirmClear,
  desktopSession,
  historyFileEnv,
  localClipRecord,
  makeImage,
  openClearSheet,
  openSettings,
  pixelDigest,
  pngSize,
  readClipboard,
  removePinnedToo,
  runHistoryFile,
  sha256Hex,
  storeClips,
  storedClips,
  storedImageNames,
  useTheme,
  waitFor,
  xclipCopy,
  xclipPastePng,
} from '../harness';

const folder = mkdtempSync(path.join(tmpdir(), 'fw-e2e-history-'));
const file = path.join(folder, 'history.json');
const ctx = desktopSession({ display: { tray: false }, env: historyFileEnv(file) });
const keepShots = process.env.FW_SCREENSHOT_DIR;

const PINNED = 'Deploy checklist: tag, build, smoke test, announce';
const TEXTS = ['Standup at 9:30 in the small room', 'https://example.test/releases/4.2'];
const LONG = `Build log\n${'step 42: compiled src/module.cpp in 1.2 s\n'.repeat(400)}`;
const VAULT_ITEM = localClipRecord('enc:v2:opaque-ciphertext', Date.now() - 60_000, {
  is_secret: true,
  is_pinned: true,
  secret_label: 'GitHub Token',
  encryption_version: 'v2',
});
let picture: Buffer;
// The list as it was before the first clear.
let before: Clip[];

const hashOf = (text: string) => sha256Hex(text.trim());

// What must come back of a clip: everything but its id, which an import gives anew.
function byContent(list: Clip[]): Record<string, Omit<Clip, 'id'>> {
  return Object.fromEntries(list.map(({ id: _id, ...rest }) => [rest.content_hash, rest]));
}

// Presses a row's button. The button gets the click itself: the rows move while the list measures
// a new one, and a click at a place could meet another row.
async function pressRowButton(text: string, button: string, shiftKey = false): Promise<void> {
  const row = ctx.page.locator('.clip-card', { hasText: text });
  await row.locator(`button[aria-label="${button}"]`).dispatchEvent('click', { shiftKey });
}

// Copies as another program does, and waits for the clip `listed` finds.
async function copyAndWait(data: Buffer | string, target: string, listed: (clip: Clip) => boolean) {
  await xclipCopy(ctx.display, data, target);
  await waitFor(`the copy of ${target} listed`, async () =>
    (await storedClips(ctx.page)).some(listed),
  );
}

// The stored list, once the long text in it is kept outside the list's record.
function settledList(): Promise<Clip[]> {
  return waitFor('the long text kept aside', async () => {
    const list = await storedClips(ctx.page);
    const long = list.find((clip) => clip.content_hash === hashOf(LONG));
    return long?.metadata?.textElsewhere ? list : null;
  });
}

async function shoot(name: string): Promise<void> {
  if (!keepShots) return;
  mkdirSync(keepShots, { recursive: true });
  // The toast repeats the status line a moment: the shot shows the line.
  await waitFor(
    'the toast gone',
    async () => (await ctx.page.locator('.toast-banner').count()) === 0,
  );
  await ctx.page.evaluate(() => document.querySelector('.fw-history')?.scrollIntoView());
  // Away from the button pressed last, whose tooltip would show.
  await ctx.page.mouse.move(2, 300);
  for (const theme of ['light', 'dark'] as const) {
    await useTheme(ctx.page, theme);
    await ctx.page.screenshot({ path: path.join(keepShots, `${name}-${theme}.png`) });
  }
  await useTheme(ctx.page, 'light');
}

beforeAll(async () => {
  // A vault item, as a sign-in would have brought it, is there from the start.
  await storeClips(ctx.page, [VAULT_ITEM]);
  await ctx.restart();
  // A photo in 8 bits a channel, as the host stores every picture.
  picture = await makeImage('plasma:', 1600, 900, 'png', ['-depth', '8']);
  await copyAndWait(picture, 'image/png', (clip) => clip.clip_type === 'image');
  for (const text of [PINNED, ...TEXTS, LONG]) {
    await copyAndWait(text, 'UTF8_STRING', (clip) => clip.content_hash === hashOf(text));
  }
  await pressRowButton(PINNED, 'Pin clip');
  await waitFor('the pin', async () =>
    (await storedClips(ctx.page)).some((clip) => clip.content === PINNED && clip.is_pinned),
  );
  before = await settledList();
});

afterAll(() => rmSync(folder, { recursive: true, force: true }));

test('an export writes every clip but the vault item whole to a private JSON file', async () => {
  await openSettings(ctx.page);
  await shoot('history-card');
  const line = await runHistoryFile(ctx.page, 'Export…');
  expect(line).toBe(`Exported 5 clips to ${file}; a Secret Vault item stays in your vault only`);
  await shoot('history-exported');
  expect(statSync(file).mode & 0o777).toBe(0o600);

  const written = JSON.parse(readFileSync(file, 'utf8')) as {
    format: string;
    version: number;
    exportedAt: string;
    clips: Record<string, unknown>[];
  };
  expect([written.format, written.version]).toEqual(['ferrowyn-desktop-history', 1]);
  expect(Number.isNaN(Date.parse(written.exportedAt))).toBe(false);
  const records = new Map(written.clips.map((record) => [record.content, record]));
  expect([...records.keys()].sort()).toEqual(
    [PINNED, ...TEXTS, LONG, 'Clipboard Image (1600x900)'].sort(),
  );
  expect(records.get(PINNED)?.is_pinned).toBe(true);
  expect(JSON.stringify(written)).not.toContain(VAULT_ITEM.content);
  const image = records.get('Clipboard Image (1600x900)')!;
  expect(image).not.toHaveProperty('imageFingerprint');
  const inlined = Buffer.from(image.imagePng as string, 'base64');
  expect(await pixelDigest(inlined)).toEqual(await pixelDigest(picture));
});

test('a clear keeps the pinned clips and the vault item; an import brings the rest back whole', async () => {
  const sheet = await openClearSheet(ctx.page);
  expect(sheet).toEqual({
    title: 'Clear 4 clips?',
    choice: 'Also remove pinned clips (1)',
    checked: false,
  });
  await shoot('clear-sheet');
  expect(await confirmClear(ctx.page)).toBe('Cleared 4 clips');
  expect((await storedClips(ctx.page)).map((clip) => clip.content).sort()).toEqual(
    [PINNED, VAULT_ITEM.content].sort(),
  );
  await waitFor('the picture gone from the store', () =>
    storedImageNames(ctx.app.dataHome).length === 0 ? true : null,
  );

  expect(await runHistoryFile(ctx.page, 'Import…')).toBe('Imported 4 clips');
  expect(byContent(await settledList())).toEqual(byContent(before));
  expect(storedImageNames(ctx.app.dataHome)).toHaveLength(1);

  // Each comes back to the clipboard whole: the picture at full size, and the long text (the
  // clipboard held it from the copy above until the picture took its place).
  await ctx.page.click('button:text-is("Back to Clips")', { force: true });
  await pressRowButton('Clipboard Image (1600x900)', 'Copy clip', true);
  const pasted = await waitFor('the picture on the clipboard', async () => {
    const png = await xclipPastePng(ctx.display).catch(() => null);
    return png && png.length > 0 ? png : null;
  });
  expect(pngSize(pasted)).toEqual([1600, 900]);
  expect(await pixelDigest(pasted)).toEqual(await pixelDigest(picture));
  await pressRowButton('Build log', 'Copy clip', true);
  await waitFor('the whole long text on the clipboard', async () =>
    (await readClipboard(ctx.display)) === LONG ? true : null,
  );
});

test('a second import of the same file adds nothing and says so', async () => {
  const list = await storedClips(ctx.page);
  expect(await runHistoryFile(ctx.page, 'Import…')).toBe(
    "Nothing new: the file's 5 clips are in the history already",
  );
  expect(await storedClips(ctx.page)).toEqual(list);
});

test('a clear that also removes pinned clips leaves the vault item alone; an import restores the pin', async () => {
  await openClearSheet(ctx.page);
  expect(await removePinnedToo(ctx.page)).toEqual({
    title: 'Clear 5 clips?',
    choice: 'Also remove pinned clips (1)',
    checked: true,
  });
  expect(await confirmClear(ctx.page)).toBe('Cleared 5 clips');
  expect(await storedClips(ctx.page)).toEqual(before.filter((clip) => clip.is_secret));

  expect(await runHistoryFile(ctx.page, 'Import…')).toBe('Imported 5 clips');
  expect(byContent(await settledList())).toEqual(byContent(before));
});
