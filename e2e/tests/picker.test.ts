// The picker in the real app, driven through the X server: copies made with xclip, the hotkey,
// typing and Enter with xdotool, and the clipboard read back with xclip.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { expect, test } from 'vitest';
import type { Clip } from '../../client/src/records';
import {
  desktopSession,
  findMainWindow,
  invoke,
  isMapped,
  makeImage,
  pressKeys,
  run,
  sha256Hex,
  storeClips,
  storedClips as storedListOf,
  waitFor,
  xclipCopy,
  xdotool,
} from '../harness';

const ctx = desktopSession({ display: { tray: false } });
const storedClips = () => storedListOf(ctx.page);

// Copies the text with xclip and waits until capture has put it on top of the list.
async function copyText(text: string): Promise<void> {
  await xclipCopy(ctx.display, text);
  await waitFor(`"${text}" captured`, async () => {
    const [top] = await storedClips();
    return top?.content_hash === sha256Hex(text.trim());
  });
}

function clipboardText(): Promise<string | null> {
  return run('xclip', ['-selection', 'clipboard', '-o'], ctx.display.env).catch(() => null);
}

function clipboardTargets(): Promise<string[]> {
  return run('xclip', ['-selection', 'clipboard', '-o', '-t', 'TARGETS'], ctx.display.env).then(
    (out) => out.split('\n').filter(Boolean),
    () => [],
  );
}

async function hidden(main: string): Promise<boolean> {
  return !(await isMapped(ctx.display, main));
}

// Hides the window, then brings it up with the hotkey as a user does.
async function openWithHotkey(main: string): Promise<void> {
  await invoke(ctx.page, 'hide_window');
  await waitFor('the window hidden', () => hidden(main));
  await pressKeys(ctx.display, 'ctrl+shift+v');
  await waitFor('the picker shown with the search field focused', async () => {
    if (!(await isMapped(ctx.display, main))) return false;
    return ctx.page.evaluate(
      () => document.hasFocus() && document.activeElement?.classList.contains('search-input'),
    );
  });
}

async function typeQuery(text: string): Promise<void> {
  await xdotool(ctx.display, 'type', '--delay', '20', text);
  await waitFor(`the query "${text}"`, () =>
    ctx.page.evaluate(
      (wanted) => document.querySelector<HTMLInputElement>('.search-input')?.value === wanted,
      text,
    ),
  );
}

async function clearQuery(): Promise<void> {
  await pressKeys(ctx.display, 'Escape');
  await waitFor('the query cleared', () =>
    ctx.page.evaluate(
      () => document.querySelector<HTMLInputElement>('.search-input')?.value === '',
    ),
  );
}

test('hotkey, a query, an arrow and Enter put the chosen clip back and hide the window; nothing is captured back', async () => {
  const main = await findMainWindow(ctx.display);
  await copyText('deploy staging cluster alpha');
  await copyText('deploy staging cluster beta');
  await copyText('unrelated grocery list');
  const before = await storedClips();

  await openWithHotkey(main);
  await typeQuery('staging');
  await waitFor(
    'two matching rows',
    async () => (await ctx.page.$$('.clip-card[data-idx]')).length === 2,
  );
  await pressKeys(ctx.display, 'Down');
  await waitFor('the second row selected', () => ctx.page.$('.clip-card.selected[data-idx="1"]'));
  await pressKeys(ctx.display, 'Return');
  await waitFor(
    'the chosen clip on the clipboard',
    async () => (await clipboardText()) === 'deploy staging cluster alpha',
  );
  await waitFor('the window hidden after the copy', () => hidden(main));

  // Shift+Enter copies and leaves the window up, past the check mark's 1200 ms and so past the
  // 90 ms hide it would have had.
  await openWithHotkey(main);
  await pressKeys(ctx.display, 'shift+Return');
  await waitFor(
    'the first match on the clipboard',
    async () => (await clipboardText()) === 'deploy staging cluster beta',
  );
  await waitFor('the check mark', () => ctx.page.$('.clip-card .row-actions .lucide-check'));
  await waitFor(
    'the check mark gone',
    async () => (await ctx.page.$('.clip-card .row-actions .lucide-check')) === null,
  );
  expect(await isMapped(ctx.display, main)).toBe(true);
  await clearQuery();

  // A copy made after the copies back arrives after anything they could have caused: the list
  // holds it on top of the same clips as before, none of them captured again.
  await copyText('sentinel after the copies back');
  const after = await storedClips();
  expect(after.map((clip) => clip.id).slice(1)).toEqual(before.map((clip) => clip.id));
});

test('Ctrl+P pins, the hotkey then starts on the newest unpinned clip, Delete trashes, Space shows the whole clip', async () => {
  const main = await findMainWindow(ctx.display);
  const code = 'def greet(name):\n    if name:\n        return "hi " + name\n    return "hi"';
  await copyText(code);
  await copyText('a clip to move to the trash');
  await copyText('the newest clip, to pin');
  const selectedText = () =>
    ctx.page.evaluate(
      () => document.querySelector('.clip-card.selected .clip-content')?.textContent,
    );

  await openWithHotkey(main);
  await pressKeys(ctx.display, 'ctrl+p');
  await waitFor('the newest clip pinned', async () => (await storedClips())[0]?.is_pinned === true);
  await pressKeys(ctx.display, 'Escape');
  await waitFor('the window hidden', () => hidden(main));
  await openWithHotkey(main);
  await waitFor(
    'the newest unpinned clip selected',
    async () => (await selectedText()) === 'a clip to move to the trash',
  );

  await pressKeys(ctx.display, 'Delete');
  await waitFor('the clip trashed', async () =>
    (await storedClips()).every((clip) => clip.content !== 'a clip to move to the trash'),
  );
  await waitFor('the next clip selected', async () =>
    (await selectedText())?.startsWith('def greet'),
  );
  await pressKeys(ctx.display, 'space');
  const shown = await waitFor('the preview', () =>
    ctx.page.evaluate(() => document.querySelector('.fw-preview pre')?.textContent ?? null),
  );
  // The whole text with its indentation, where the row collapses it to one line.
  expect(shown).toBe(code);
  await pressKeys(ctx.display, 'Escape');
  await waitFor('the preview closed', async () => (await ctx.page.$('.fw-preview')) === null);
  expect(await isMapped(ctx.display, main)).toBe(true);
  await pressKeys(ctx.display, 'Escape');
  await waitFor('the window hidden', () => hidden(main));
});

test('an image clip goes back to the clipboard as image/png', async () => {
  const main = await findMainWindow(ctx.display);
  const png = await makeImage('gradient:red-blue', 64, 48, 'png');
  await xclipCopy(ctx.display, png, 'image/png');
  // A new copy lists first below the pinned clips.
  const newest = async () => (await storedClips()).find((clip) => !clip.is_pinned)?.clip_type;
  await waitFor('the image captured', async () => (await newest()) === 'image');
  await xclipCopy(ctx.display, 'text on the clipboard before the image goes back');
  await waitFor('the text captured', async () => (await newest()) === 'text');

  await openWithHotkey(main);
  await pressKeys(ctx.display, 'Down');
  await waitFor('the image row selected', () => ctx.page.$('.clip-card.selected .clip-thumb'));
  await pressKeys(ctx.display, 'Return');
  await waitFor('image/png on the clipboard', async () =>
    (await clipboardTargets()).includes('image/png'),
  );
  const { stdout: copied } = await promisify(execFile)(
    'xclip',
    ['-selection', 'clipboard', '-o', '-t', 'image/png'],
    { env: ctx.display.env, encoding: 'buffer', maxBuffer: 1 << 24 },
  );
  expect(copied.subarray(1, 4).toString()).toBe('PNG');
  expect([copied.readUInt32BE(16), copied.readUInt32BE(20)]).toEqual([64, 48]);
});

test('a component row\'s "HTML+CSS" button writes its markup and style sheet as text', async () => {
  const component: Clip = {
    id: 'svc-component-1',
    user_id: 'u1',
    content: '<button>Get started</button>',
    content_hash: sha256Hex('<button>Get started</button>'),
    clip_type: 'component',
    source_domain: 'ui.example.test',
    is_pinned: false,
    is_secret: false,
    secret_label: null,
    use_count: 1,
    collection_id: null,
    tags: ['web'],
    metadata: {
      componentHtml: '<button class="fw-1" onclick="steal()">Get started</button>',
      componentCss: '.fw-1 { padding: 8px 16px; }',
    },
    created_at: new Date().toISOString(),
    last_copied_at: new Date().toISOString(),
  };
  await storeClips(ctx.page, [component, ...(await storedClips())]);
  await ctx.restart();
  await ctx.page.click('.clip-card[data-idx="0"] .snip-pill:text-is("HTML+CSS")', { force: true });
  const text = await waitFor('the HTML+CSS text on the clipboard', async () => {
    const value = await clipboardText();
    return value?.includes('Get started') ? value : null;
  });
  expect(text).toBe(
    '<style>\n.fw-1 { padding: 8px 16px; }\n</style>\n\n<button class="fw-1">Get started</button>',
  );
  expect(await clipboardTargets()).not.toContain('image/png');
});
