// Ctrl+Shift+V through the X server: toggling, focusing over other windows, key repeat, and a
// hotkey already held by another program.
import { beforeAll, beforeEach, expect, test } from 'vitest';
import {
  activeWindow,
  clearEvents,
  delay,
  desktopSession,
  findMainWindow,
  invoke,
  isMapped,
  pressKeys,
  recordEvents,
  recordedEvents,
  startApp,
  startOtherWindow,
  waitFor,
  xdotool,
} from '../harness';

const ctx = desktopSession();
let main: string;

async function shownAndFocused(): Promise<boolean> {
  return (await isMapped(ctx.display, main)) && (await activeWindow(ctx.display)) === main;
}

async function pickerShownCount(): Promise<number> {
  return (await recordedEvents(ctx.page)).filter((e) => e.event === 'picker-shown').length;
}

beforeAll(async () => {
  main = await findMainWindow(ctx.display);
  await recordEvents(ctx.page, ['picker-shown']);
});

beforeEach(async () => {
  await invoke(ctx.page, 'show_window');
  await waitFor('the window shown and focused', shownAndFocused);
  await clearEvents(ctx.page);
});

test('a press on the focused window hides it without an event; the next shows and focuses it', async () => {
  await pressKeys(ctx.display, 'ctrl+shift+v');
  await waitFor('the window hidden', async () => !(await isMapped(ctx.display, main)));
  // Commands still answer while hidden; the round trip also flushes pending events.
  expect(await invoke(ctx.page, 'get_capture_paused')).toEqual({ ok: true, value: false });
  expect(await pickerShownCount()).toBe(0);

  await pressKeys(ctx.display, 'ctrl+shift+v');
  await waitFor('the window shown and focused', shownAndFocused);
  await waitFor('picker-shown', async () => (await pickerShownCount()) === 1);
});

test('with another window focused a press brings the picker to the front instead of hiding it', async () => {
  const other = await startOtherWindow(ctx.display);
  try {
    await waitFor(
      'the other window focused',
      async () => (await activeWindow(ctx.display)) === other.id,
    );
    await pressKeys(ctx.display, 'ctrl+shift+v');
    await waitFor('the picker focused', shownAndFocused);
    await waitFor('picker-shown', async () => (await pickerShownCount()) === 1);
  } finally {
    other.stop();
  }
});

test('a minimised window counts as not focused: a press restores and focuses it', async () => {
  await xdotool(ctx.display, 'windowminimize', '--sync', main);
  await pressKeys(ctx.display, 'ctrl+shift+v');
  await waitFor('the picker restored and focused', shownAndFocused);
  await waitFor('picker-shown', async () => (await pickerShownCount()) === 1);
});

test('holding the keys toggles once; releasing does nothing', async () => {
  await invoke(ctx.page, 'hide_window');
  await waitFor('the window hidden', async () => !(await isMapped(ctx.display, main)));
  await xdotool(ctx.display, 'keydown', 'ctrl+shift+v');
  // Long enough for the X server's key repeat (660 ms delay, then 25 per second) to fire.
  await delay(1_500);
  await xdotool(ctx.display, 'keyup', 'v');
  await xdotool(ctx.display, 'keyup', 'ctrl+shift');
  await delay(300);
  expect(await invoke(ctx.page, 'get_capture_paused')).toEqual({ ok: true, value: false });
  expect(await shownAndFocused()).toBe(true);
  expect(await pickerShownCount()).toBe(1);
});

test('when another program holds the hotkey the app starts normally and quietly', async () => {
  // This file's app holds Ctrl+Shift+V, so a second instance cannot grab it.
  const second = await startApp(ctx.display);
  try {
    expect(await invoke(second.page!, 'get_platform_info')).toMatchObject({ ok: true });
    expect(second.output()).not.toMatch(/hotkey|Ctrl\+Shift\+V|BadAccess/i);
    expect(second.child.exitCode).toBeNull();
  } finally {
    expect((await second.stop()).code).toBe(0);
  }
  // The first instance still has its hotkey.
  await invoke(ctx.page, 'show_window');
  await waitFor('the window shown and focused', shownAndFocused);
  await pressKeys(ctx.display, 'ctrl+shift+v');
  await waitFor('the window hidden', async () => !(await isMapped(ctx.display, main)));
});
