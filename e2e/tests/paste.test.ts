// Pasting into the window the picker was called from: the hotkey remembers it, and
// "paste_into_previous_window" hands the focus back and types the paste keystroke there.
import { afterEach, beforeAll, describe, expect, test } from 'vitest';
import {
  CLIPS_KEY,
  activeWindow,
  clickWindow,
  desktopSession,
  findMainWindow,
  findTrayIcon,
  invoke,
  isMapped,
  pressKeys,
  sha256Hex,
  startPasteTarget,
  waitFor,
  xclipCopy,
  xdotool,
  type PasteTarget,
  type PasteTargetOptions,
} from '../harness';

const ctx = desktopSession();
let main: string;
const targets: PasteTarget[] = [];

beforeAll(async () => {
  main = await findMainWindow(ctx.display);
});

afterEach(() => {
  for (const target of targets.splice(0)) target.stop();
});

// An xterm under another WM_CLASS, taught to paste the clipboard on Ctrl+V and to type a marker
// on Shift+Insert, so the keystroke it got shows in what it received.
const CTRL_V_WINDOW: PasteTargetOptions = {
  instance: 'fw-paste-target',
  className: 'FwPasteTarget',
  resources: [
    '*VT100.translations: #override Ctrl<Key>v: insert-selection(CLIPBOARD)\\n' +
      'Shift<Key>Insert: string("wrong keystroke")',
  ],
};

async function target(options?: PasteTargetOptions): Promise<PasteTarget> {
  const started = await startPasteTarget(ctx.display, options);
  targets.push(started);
  return started;
}

// The hotkey pressed in `from`: the picker comes up with the focus.
async function hotkeyFrom(from: PasteTarget): Promise<void> {
  await waitFor('the target focused', async () => (await activeWindow(ctx.display)) === from.id);
  await pressKeys(ctx.display, 'ctrl+shift+v');
  await waitFor('the picker focused', async () => (await activeWindow(ctx.display)) === main);
}

function received(from: PasteTarget, text: string): Promise<boolean> {
  return waitFor(`"${text}" received`, () => from.received() === text);
}

// Closes the target's window and waits until the X server no longer has it.
async function close(from: PasteTarget): Promise<void> {
  from.stop();
  await waitFor(
    'the target window gone',
    async () => !(await isMapped(ctx.display, from.id).catch(() => false)),
  );
}

async function copyHideAndPaste(text: string): Promise<unknown> {
  expect(await invoke(ctx.page, 'write_clipboard_text', { text })).toEqual({
    ok: true,
    value: null,
  });
  await invoke(ctx.page, 'hide_window');
  return invoke(ctx.page, 'paste_into_previous_window');
}

test('before the picker was ever called up there is nothing to paste into', async () => {
  expect(await invoke(ctx.page, 'paste_into_previous_window')).toEqual({
    ok: false,
    error: 'Failed to paste: no window had the input focus before the picker came up',
  });
});

test('a terminal gets Shift+Insert and pastes the clip', async () => {
  // Stock xterm: Shift+Insert pastes the primary selection, Ctrl+V types a control character.
  const terminal = await target();
  await hotkeyFrom(terminal);
  expect(await copyHideAndPaste('echo pasted into a terminal')).toEqual({ ok: true, value: null });
  await received(terminal, 'echo pasted into a terminal');
  expect(await isMapped(ctx.display, main)).toBe(false);
  expect(await activeWindow(ctx.display)).toBe(terminal.id);
});

test('any other window gets Ctrl+V', async () => {
  const editor = await target(CTRL_V_WINDOW);
  await hotkeyFrom(editor);
  expect(await copyHideAndPaste('pasted with Ctrl+V')).toEqual({ ok: true, value: null });
  await received(editor, 'pasted with Ctrl+V');
});

test('a left click on the tray icon remembers the window as the hotkey does', async () => {
  const terminal = await target();
  await waitFor(
    'the target focused',
    async () => (await activeWindow(ctx.display)) === terminal.id,
  );
  await clickWindow(ctx.display, await findTrayIcon(ctx.display), 1);
  await waitFor('the picker focused', async () => (await activeWindow(ctx.display)) === main);
  expect(await copyHideAndPaste('from the tray')).toEqual({ ok: true, value: null });
  await received(terminal, 'from the tray');
});

test('a window closed after the picker came up is reported gone', async () => {
  const terminal = await target();
  await hotkeyFrom(terminal);
  await close(terminal);
  expect(await copyHideAndPaste('never pasted')).toEqual({
    ok: false,
    error: 'Failed to paste: the window that had the input focus is gone',
  });
});

describe('Enter in the picker with "Paste into the active app after copying (Enter)" on', () => {
  // Copies the text with xclip, as another program does, and waits until it tops the list.
  async function copyText(text: string): Promise<void> {
    await xclipCopy(ctx.display, text);
    await waitFor(`"${text}" captured`, () =>
      ctx.page.evaluate(
        ([key, hash]) => {
          const [top] = JSON.parse(localStorage.getItem(key) ?? '[]') as {
            content_hash?: string;
          }[];
          return top?.content_hash === hash;
        },
        [CLIPS_KEY, sha256Hex(text.trim())] as const,
      ),
    );
  }

  // In the picker just brought up: a query (the last one cleared first) that leaves one row,
  // then Enter.
  async function chooseWithEnter(query: string): Promise<void> {
    const field = () =>
      ctx.page.evaluate(() => {
        const input = document.querySelector<HTMLInputElement>('.search-input');
        return input && document.activeElement === input ? input.value : null;
      });
    const before = await waitFor('the search field focused', field);
    if (before !== '') {
      await pressKeys(ctx.display, 'Escape');
      await waitFor('the query cleared', async () => (await field()) === '');
    }
    await xdotool(ctx.display, 'type', '--delay', '20', query);
    await waitFor(
      'one matching row',
      async () => (await ctx.page.$$('.clip-card[data-idx]')).length === 1,
    );
    await pressKeys(ctx.display, 'Return');
  }

  beforeAll(async () => {
    await invoke(ctx.page, 'show_window');
    await ctx.page.click('button[aria-label="Account & Settings"]', { force: true });
    await ctx.page.click('[role="switch"][aria-label^="Paste into"]', { force: true });
    await waitFor('the setting on', () =>
      ctx.page.$('[role="switch"][aria-label^="Paste into"][aria-checked="true"]'),
    );
    await ctx.page.click('text=Back to Clips', { force: true });
    await copyText('echo chosen in the picker');
    await copyText('typed with Ctrl+V from the picker');
    await copyText('a clip nobody picks');
  });

  test('the clip goes into the terminal the hotkey was pressed in', async () => {
    const terminal = await target();
    await hotkeyFrom(terminal);
    await chooseWithEnter('echo chosen');
    await received(terminal, 'echo chosen in the picker');
    expect(await isMapped(ctx.display, main)).toBe(false);
  });

  test('a window that is no terminal gets the clip with Ctrl+V', async () => {
    const editor = await target(CTRL_V_WINDOW);
    await hotkeyFrom(editor);
    await chooseWithEnter('with Ctrl+V');
    await received(editor, 'typed with Ctrl+V from the picker');
  });

  test('a failed paste says why in the toast', async () => {
    const terminal = await target();
    await hotkeyFrom(terminal);
    await close(terminal);
    await chooseWithEnter('nobody picks');
    await waitFor('the toast', () =>
      ctx.page.evaluate(
        () =>
          document.querySelector('.toast-banner')?.textContent ===
          'Failed to paste: the window that had the input focus is gone',
      ),
    );
  });
});
