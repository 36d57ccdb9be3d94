// Pasting into the window the picker was called from: the hotkey remembers it, and
// "paste_into_previous_window" hands the focus back and types the paste keystroke there.
import { afterEach, beforeAll, expect, test } from 'vitest';
import {
  activeWindow,
  clickWindow,
  desktopSession,
  findMainWindow,
  findTrayIcon,
  invoke,
  isMapped,
  pressKeys,
  startPasteTarget,
  waitFor,
  type PasteTarget,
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

async function target(options?: Parameters<typeof startPasteTarget>[1]): Promise<PasteTarget> {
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
  await waitFor('the terminal to receive the clip', () =>
    terminal.received() === 'echo pasted into a terminal' ? true : null,
  );
  expect(await isMapped(ctx.display, main)).toBe(false);
  expect(await activeWindow(ctx.display)).toBe(terminal.id);
});

test('any other window gets Ctrl+V', async () => {
  // An xterm under another WM_CLASS, taught to paste the clipboard on Ctrl+V and to type a
  // marker on Shift+Insert, so the keystroke it got shows in what it received.
  const editor = await target({
    instance: 'fw-paste-target',
    className: 'FwPasteTarget',
    resources: [
      '*VT100.translations: #override Ctrl<Key>v: insert-selection(CLIPBOARD)\\n' +
        'Shift<Key>Insert: string("wrong keystroke")',
    ],
  });
  await hotkeyFrom(editor);
  expect(await copyHideAndPaste('pasted with Ctrl+V')).toEqual({ ok: true, value: null });
  await waitFor('the window to receive the clip', () =>
    editor.received() === 'pasted with Ctrl+V' ? true : null,
  );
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
  await waitFor('the terminal to receive the clip', () =>
    terminal.received() === 'from the tray' ? true : null,
  );
});

test('a window closed after the picker came up is reported gone', async () => {
  const terminal = await target();
  await hotkeyFrom(terminal);
  terminal.stop();
  await waitFor(
    'the terminal window gone',
    async () => !(await isMapped(ctx.display, terminal.id).catch(() => false)),
  );
  expect(await copyHideAndPaste('never pasted')).toEqual({
    ok: false,
    error: 'Failed to paste: the window that had the input focus is gone',
  });
});
