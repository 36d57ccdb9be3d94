// Window "main" as the window manager sees it: geometry, hints, close-to-hide, and hiding when
// another program's window takes the focus.
import { beforeAll, expect, test } from 'vitest';
import {
  activeWindow,
  clickWindow,
  desktopSession,
  findMainWindow,
  geometry,
  invoke,
  isMapped,
  openSettings,
  pressKeys,
  startPasteTarget,
  waitFor,
  xdotool,
  xprop,
} from '../harness';

const ctx = desktopSession();
let main: string;

beforeAll(async () => {
  main = await findMainWindow(ctx.display);
});

test('opens centred at 580x540, on top, focused, without decorations, in the taskbar', async () => {
  await waitFor('the window to be mapped and focused', async () => {
    return (await isMapped(ctx.display, main)) && (await activeWindow(ctx.display)) === main;
  });
  const g = await geometry(ctx.display, main);
  expect({ width: g.width, height: g.height }).toEqual({ width: 580, height: 540 });
  expect(g.x).toBe((ctx.display.width - 580) / 2);
  expect(g.y).toBe((ctx.display.height - 540) / 2);

  const props = await xprop(
    ctx.display,
    main,
    'WM_NAME',
    '_NET_WM_STATE',
    '_MOTIF_WM_HINTS',
    'WM_NORMAL_HINTS',
  );
  expect(props).toContain('WM_NAME(STRING) = "Ferrowyn"');
  expect(props).toMatch(/_NET_WM_STATE\(ATOM\) = .*_NET_WM_STATE_ABOVE/);
  expect(props).not.toContain('_NET_WM_STATE_SKIP_TASKBAR');
  // Motif hints: flags say "decorations given", and the decorations are none.
  expect(props).toMatch(/_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x2, 0x[0-9a-f]+, 0x0/);
  expect(props).toContain('program specified minimum size: 440 by 420');
});

test('cannot be resized below 440x420', async () => {
  await xdotool(ctx.display, 'windowsize', '--sync', main, '300', '300').catch(() => '');
  const g = await waitFor(
    'the resize to settle',
    async () => {
      const now = await geometry(ctx.display, main);
      return now.width !== 580 || now.height !== 540 ? now : null;
    },
    3_000,
  ).catch(() => geometry(ctx.display, main));
  expect(g.width).toBeGreaterThanOrEqual(440);
  expect(g.height).toBeGreaterThanOrEqual(420);
  await xdotool(ctx.display, 'windowsize', '--sync', main, '580', '540').catch(() => '');
});

test('a close request hides the window; the process and the page live on', async () => {
  const page = ctx.page;
  await page.evaluate(() => {
    (window as unknown as { __fwMarker?: string }).__fwMarker = 'still here';
  });
  await xdotool(ctx.display, 'windowactivate', '--sync', main);
  // The window manager closes the window that has the keyboard focus, which may follow the
  // activation a moment later.
  await waitFor(
    'the keyboard focus on the window',
    async () => (await xdotool(ctx.display, 'getwindowfocus')).trim() === main,
  );
  await pressKeys(ctx.display, 'alt+F4');
  await waitFor('the window to be hidden', async () => !(await isMapped(ctx.display, main)));
  expect(ctx.app.child.exitCode).toBeNull();
  expect(await invoke(page, 'get_capture_paused')).toEqual({ ok: true, value: false });

  // The hotkey shows the same window with its page state intact.
  const before = await geometry(ctx.display, main);
  await pressKeys(ctx.display, 'ctrl+shift+v');
  await waitFor('the window to come back', () => isMapped(ctx.display, main));
  expect(await findMainWindow(ctx.display)).toBe(main);
  const after = await geometry(ctx.display, main);
  expect({ x: after.x, y: after.y, w: after.width, h: after.height }).toEqual({
    x: before.x,
    y: before.y,
    w: before.width,
    h: before.height,
  });
  expect(await page.evaluate(() => (window as unknown as { __fwMarker?: string }).__fwMarker)).toBe(
    'still here',
  );
});

test('a click into another program hides the picker; on the settings screen the window stays', async () => {
  // An xterm beside the centred picker; it takes the focus as it starts.
  const term = await startPasteTarget(ctx.display);
  const showFocused = async () => {
    await invoke(ctx.page, 'show_window');
    await waitFor('the picker shown and focused', async () => {
      return (await isMapped(ctx.display, main)) && (await activeWindow(ctx.display)) === main;
    });
  };
  try {
    await showFocused();
    await clickWindow(ctx.display, term.id, 1);
    await waitFor('the picker hidden', async () => !(await isMapped(ctx.display, main)));
    expect(await activeWindow(ctx.display)).toBe(term.id);

    await showFocused();
    await openSettings(ctx.page);
    await clickWindow(ctx.display, term.id, 1);
    await waitFor('the xterm focused', async () => (await activeWindow(ctx.display)) === term.id);
    // Still there: a click on its heading gives it the focus back. Escape then goes back to the clips,
    // where the next click elsewhere hides the picker again.
    await xdotool(ctx.display, 'mousemove', '--window', main, '150', '72', 'click', '1');
    await waitFor(
      'the picker focused again',
      async () => (await activeWindow(ctx.display)) === main,
    );
    await pressKeys(ctx.display, 'Escape');
    await waitFor('the clips again', async () => (await ctx.page.$('.fw-picker')) !== null);
    await clickWindow(ctx.display, term.id, 1);
    await waitFor('the picker hidden', async () => !(await isMapped(ctx.display, main)));
  } finally {
    term.stop();
  }
});
