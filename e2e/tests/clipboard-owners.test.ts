// The watcher against the owners a desktop has: slow and stale scripted owners, each text format
// alone, file copies and their paste back, a GTK program and xclip that close after copying, a
// 100 MB copy that is never fetched, and a terminal whose window class the user excluded.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { readFile, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import {
  clearEvents,
  clipboardTargets,
  delay,
  desktopSession,
  invoke,
  openSettings,
  readClipboard,
  recordEvents,
  recordedEvents,
  startGtkCopy,
  startScriptedOwner,
  startXclipOwner,
  startXtermCopy,
  waitFor,
  xclipCopy,
} from '../harness';
import type { ClipboardPayload } from '../../client/src/host/types';
import { CONFIG_KEY } from '../../client/src/storage/keys';

const ctx = desktopSession({ display: { tray: false } });
const files = mkdtempSync(path.join(tmpdir(), 'fw-e2e-files-'));
// Screenshots of the settings rows, kept in FW_SCREENSHOT_DIR when set.
const shots = process.env.FW_SCREENSHOT_DIR ?? files;
let sentinels = 0;

beforeAll(async () => {
  await recordEvents(ctx.page, ['clipboard-changed']);
});

beforeEach(async () => {
  await clearEvents(ctx.page);
});

afterAll(() => rmSync(files, { recursive: true, force: true }));

// The capture settings as the page stored them.
interface StoredCaptureSettings {
  keepClipboardOnClose?: boolean;
  excludedAppClasses?: string[];
}

async function storedConfig(): Promise<StoredCaptureSettings> {
  return ctx.page.evaluate(
    (key) => JSON.parse(localStorage.getItem(key) ?? '{}') as StoredCaptureSettings,
    CONFIG_KEY,
  );
}

async function contents(): Promise<string[]> {
  return (await recordedEvents(ctx.page)).map((e) => (e.payload as ClipboardPayload).content);
}

async function reported(content: string, timeoutMs = 20_000): Promise<void> {
  await waitFor(
    `"${content.slice(0, 40)}" reported`,
    async () => (await contents()).includes(content),
    timeoutMs,
  );
}

// Copies a fresh text and waits for it: every event before it is recorded by then.
async function contentsBeforeSentinel(): Promise<string[]> {
  const sentinel = `owners sentinel ${++sentinels}`;
  await xclipCopy(ctx.display, sentinel);
  await reported(sentinel);
  const all = await contents();
  return all.slice(0, all.indexOf(sentinel));
}

describe('slow and stale owners', () => {
  test('a late answer from the previous owner is never taken for the next copy', async () => {
    // The first owner answers after the watcher's first wait; the second takes the clipboard
    // before that answer comes, and answers slowly too.
    const stale = await startScriptedOwner(ctx.display, {
      targets: { UTF8_STRING: 'stale owner text' },
      delayMs: 2600,
    });
    await delay(2200);
    const fresh = await startScriptedOwner(ctx.display, {
      targets: { UTF8_STRING: 'fresh owner text' },
      delayMs: 800,
    });
    await reported('fresh owner text');
    await stale.exited;
    expect(await contentsBeforeSentinel()).toEqual(['fresh owner text']);
    await fresh.exited;
  });

  test('an owner that takes 3 s for every answer is captured in the background', async () => {
    const slow = await startScriptedOwner(ctx.display, {
      targets: { UTF8_STRING: 'three seconds an answer' },
      delayMs: 3000,
    });
    await reported('three seconds an answer');
    expect(await contentsBeforeSentinel()).toEqual(['three seconds an answer']);
    await slow.exited;
  });
});

describe('text formats', () => {
  const latin1 = Buffer.from('caf\u00e9 cr\u00e8me', 'latin1');
  test.each([
    ['text/plain;charset=utf-8', Buffer.from('na\u00efve utf-8'), 'na\u00efve utf-8'],
    ['STRING', latin1, 'caf\u00e9 cr\u00e8me'],
    ['TEXT', Buffer.from('plain TEXT \u20ac'), 'plain TEXT \u20ac'],
    ['text/plain', Buffer.from('just text/plain'), 'just text/plain'],
    [
      'text/html',
      Buffer.from('<meta charset="utf-8"><p>Tom &amp; <b>Jerry</b></p>'),
      'Tom & Jerry',
    ],
  ])('a text offered only as %s is captured', async (target, bytes, text) => {
    await xclipCopy(ctx.display, bytes, target);
    await reported(text);
    expect(await contentsBeforeSentinel()).toEqual([text]);
  });

  test('a 16 kB text is reported whole', async () => {
    const long = 'sixteen kilobytes '.repeat(890);
    await xclipCopy(ctx.display, long);
    await reported(long);
  });

  test('a file copy becomes its paths and pastes back as files', async () => {
    const one = path.join(files, 'report one.txt');
    const two = path.join(files, 'caf\u00e9.md');
    writeFileSync(one, '1');
    writeFileSync(two, '2');
    const uri = (p: string) => `file://${encodeURI(p)}`;
    await xclipCopy(ctx.display, `copy\n${uri(one)}\n${uri(two)}`, 'x-special/gnome-copied-files');
    const paths = `${one}\n${two}`;
    await reported(paths);
    await xclipCopy(ctx.display, `${uri(two)}\r\n`, 'text/uri-list');
    await reported(two);

    expect(await invoke(ctx.page, 'write_clipboard_text', { text: paths })).toEqual({
      ok: true,
      value: null,
    });
    expect(await clipboardTargets(ctx.display)).toEqual(
      expect.arrayContaining(['UTF8_STRING', 'text/uri-list', 'x-special/gnome-copied-files']),
    );
    expect(await readClipboard(ctx.display, 'text/uri-list')).toBe(
      `${uri(one)}\r\n${uri(two)}\r\n`,
    );
    expect(await readClipboard(ctx.display, 'x-special/gnome-copied-files')).toBe(
      `copy\n${uri(one)}\n${uri(two)}`,
    );
    // A text naming a file that does not exist is only text.
    await invoke(ctx.page, 'write_clipboard_text', { text: `${one}\n${files}/missing` });
    expect(await clipboardTargets(ctx.display)).not.toContain('text/uri-list');
    expect(await contentsBeforeSentinel()).toEqual([paths, two]);
  });
});

describe('apps that close after copying', () => {
  test('a GTK program hands its clipboard over and the app serves it after it closed', async () => {
    const gtk = await startGtkCopy(ctx.display, 'copied in a GTK editor');
    expect(gtk.persistence).toBe(true);
    await reported('copied in a GTK editor');
    await gtk.close();
    expect(await readClipboard(ctx.display)).toBe('copied in a GTK editor');
    expect(await contentsBeforeSentinel()).toEqual(['copied in a GTK editor']);
  });

  test('xclip ending leaves its clip on the clipboard, unless the setting is off', async () => {
    const first = await startXclipOwner(ctx.display, 'copied with xclip');
    await reported('copied with xclip');
    await first.stop();
    await waitFor(
      'the clip offered again',
      async () => (await readClipboard(ctx.display)) === 'copied with xclip',
    );
    expect(await clipboardTargets(ctx.display)).not.toContain('text/uri-list');

    const keep = 'button[aria-label="Keep the clipboard when the app that copied closes"]';
    await openSettings(ctx.page);
    expect(await ctx.page.getAttribute(keep, 'aria-checked')).toBe('true');
    await ctx.page.click(keep, { force: true });
    expect((await storedConfig()).keepClipboardOnClose).toBe(false);
    const second = await startXclipOwner(ctx.display, 'not kept');
    await reported('not kept');
    await second.stop();
    // Nothing comes back in its place (a late offer would only make this pass, never fail).
    await delay(1000);
    expect(await readClipboard(ctx.display)).toBeNull();
    // The next copy's look also tells what the keeper did: nothing.
    expect(await contentsBeforeSentinel()).toEqual(['copied with xclip', 'not kept']);
    await ctx.page.click(keep, { force: true });
    expect((await storedConfig()).keepClipboardOnClose).toBe(true);
  });
});

describe('a text over 1 MB', () => {
  test('a 100 MB copy is never fetched and is told about without the window', async () => {
    const pid = ctx.app.pid;
    const status = async (field: string): Promise<number> => {
      const text = await readFile(`/proc/${pid}/status`, 'utf8');
      return Number(text.match(new RegExp(`${field}:\\s+(\\d+) kB`))?.[1]);
    };
    await writeFile(`/proc/${pid}/clear_refs`, '5');
    const before = await status('VmRSS');
    const huge = await startXclipOwner(ctx.display, Buffer.alloc(100 << 20, 'a'));
    await waitFor('the tray note', () =>
      ctx.app.output().includes('A copied text over 1 MB was not kept'),
    ).catch((e: unknown) => {
      console.log(ctx.app.output().slice(-3000));
      throw e;
    });
    const peakMiB = ((await status('VmHWM')) - before) / 1024;
    console.log(
      `host peak memory over its resident size while a 100 MB text was offered: ${peakMiB.toFixed(1)} MiB`,
    );
    expect(peakMiB).toBeLessThan(32);
    expect(await contentsBeforeSentinel()).toEqual([]);
    await huge.stop();
  });
});

describe('apps the user excluded', () => {
  const field = 'input[aria-label="Window class of an app not to capture from"]';

  test('an app class added on the settings screen is skipped, other apps are not', async () => {
    await openSettings(ctx.page);
    await ctx.page.fill(field, ' FwPrivateTerm ', { force: true });
    await ctx.page.click('.fw-excluded-form button[type="submit"]', { force: true });
    await waitFor('the class listed', async () =>
      (await ctx.page.locator('.fw-excluded-app').allInnerTexts()).includes('FwPrivateTerm'),
    );
    expect((await storedConfig()).excludedAppClasses).toEqual(['FwPrivateTerm']);

    const excluded = await startXtermCopy(
      ctx.display,
      'FwPrivateTerm',
      'typed in the private terminal',
    );
    expect(await contentsBeforeSentinel()).toEqual([]);
    await excluded.stop();
    const allowed = await startXtermCopy(ctx.display, 'FwOtherTerm', 'typed in another terminal');
    await reported('typed in another terminal');
    await allowed.stop();
    // Nothing was remembered of the skipped copy: the same text from elsewhere is new.
    await xclipCopy(ctx.display, 'typed in the private terminal');
    await reported('typed in the private terminal');

    await ctx.page.click('button[aria-label="Capture from FwPrivateTerm again"]', { force: true });
    expect((await storedConfig()).excludedAppClasses).toEqual([]);
    const again = await startXtermCopy(
      ctx.display,
      'FwPrivateTerm',
      'private terminal, captured again',
    );
    await reported('private terminal, captured again');
    await again.stop();
  });

  test.each(['light', 'dark'])('the settings rows in %s fit the screen', async (theme) => {
    const page = ctx.page;
    await openSettings(page);
    await page.click(`.fw-theme-tabs .tab-btn:text-is("${theme}")`, { force: true });
    for (const name of ['KeePassXC', 'org.gnome.Terminal']) {
      await page.fill(field, name, { force: true });
      await page.click('.fw-excluded-form button[type="submit"]', { force: true });
    }
    await page.evaluate(() => document.querySelector('.fw-excluded-apps')?.scrollIntoView());
    await page.screenshot({ path: path.join(shots, `settings-capture-${theme}.png`) });
    const fits = await page.evaluate(() => {
      const row = document.querySelector('.fw-excluded-apps')!.getBoundingClientRect();
      return row.left >= 0 && row.right <= innerWidth;
    });
    expect(fits).toBe(true);
    for (const name of ['KeePassXC', 'org.gnome.Terminal']) {
      await page.click(`button[aria-label="Capture from ${name} again"]`, { force: true });
    }
    expect((await storedConfig()).excludedAppClasses).toEqual([]);
  });

  test('a malformed list is refused', async () => {
    const refused = await invoke(ctx.page, 'set_capture_excluded_apps', { appClasses: 'xterm' });
    expect(refused.ok).toBe(false);
  });
});
