// The tray icon in a real tray host (trayer): left click toggles, right click opens the menu,
// "Pause Capture" flips the flag and its label, "Quit Ferrowyn" ends the process with status 0.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import {
  activeWindow,
  chooseTrayItem,
  clearEvents,
  clickWindow,
  delay,
  desktopSession,
  findMainWindow,
  findTrayIcon,
  invoke,
  isMapped,
  openMenus,
  openTrayMenu,
  pressKeys,
  recordEvents,
  recordedEvents,
  run,
  waitFor,
  xclipCopy,
} from '../harness';

const ctx = desktopSession();
let main: string;
let tray: string;
let shots: string;

async function shownAndFocused(): Promise<boolean> {
  return (await isMapped(ctx.display, main)) && (await activeWindow(ctx.display)) === main;
}

async function pausedFlag(): Promise<unknown> {
  const outcome = await invoke(ctx.page, 'get_capture_paused');
  return outcome.ok ? outcome.value : undefined;
}

const chooseMenuItem = (index: number) => chooseTrayItem(ctx.display, tray, main, index);

// A picture of the open menu with nothing highlighted, to compare labels between states.
async function menuPicture(name: string): Promise<string> {
  const menu = await openTrayMenu(ctx.display, tray, main);
  await delay(300);
  const file = path.join(shots, `${name}.png`);
  await run('import', ['-window', menu, file], ctx.display.env);
  await pressKeys(ctx.display, 'Escape');
  await waitFor(
    'the menu to close',
    async () => !(await isMapped(ctx.display, menu).catch(() => false)),
  );
  return file;
}

async function samePicture(a: string, b: string): Promise<boolean> {
  const differing = await run('compare', ['-metric', 'AE', a, b, 'null:'], ctx.display.env).then(
    () => 0,
    (error: { stderr?: string }) => Number.parseFloat(error.stderr ?? 'NaN'),
  );
  return differing === 0;
}

beforeAll(async () => {
  shots = mkdtempSync(path.join(tmpdir(), 'fw-e2e-tray-'));
  main = await findMainWindow(ctx.display);
  tray = await findTrayIcon(ctx.display);
  await recordEvents(ctx.page, [
    'picker-shown',
    'capture-paused-changed',
    'open-dashboard-requested',
  ]);
});

afterAll(() => rmSync(shots, { recursive: true, force: true }));

test('the icon is docked in the tray and drawn', async () => {
  const picture = path.join(shots, 'icon.png');
  await run('import', ['-window', tray, picture], ctx.display.env);
  const colours = await run('identify', ['-format', '%k', picture], ctx.display.env);
  expect(Number(colours)).toBeGreaterThan(1);
});

test('a left click toggles the picker and does not open the menu', async () => {
  await waitFor('the window shown and focused', shownAndFocused);
  await clearEvents(ctx.page);
  await clickWindow(ctx.display, tray, 1);
  await waitFor('the window hidden', async () => !(await isMapped(ctx.display, main)));
  expect(await openMenus(ctx.display, main)).toEqual([]);

  await clickWindow(ctx.display, tray, 1);
  await waitFor('the window shown and focused', shownAndFocused);
  await waitFor('picker-shown', async () =>
    (await recordedEvents(ctx.page)).some((e) => e.event === 'picker-shown'),
  );
  expect(await openMenus(ctx.display, main)).toEqual([]);
});

test('"Pause Capture" pauses and relabels; choosing it again resumes and restores the label', async () => {
  await clearEvents(ctx.page);
  const running = await menuPicture('running');
  await chooseMenuItem(1);
  await waitFor('paused', async () => (await pausedFlag()) === true);
  const paused = await menuPicture('paused');
  expect(await samePicture(running, paused)).toBe(false);

  await chooseMenuItem(1);
  await waitFor('running again', async () => (await pausedFlag()) === false);
  const resumed = await menuPicture('resumed');
  expect(await samePicture(running, resumed)).toBe(true);

  // The command relabels the same item.
  await invoke(ctx.page, 'set_capture_paused', { paused: true });
  expect(await samePicture(paused, await menuPicture('paused-by-command'))).toBe(true);
  await invoke(ctx.page, 'set_capture_paused', { paused: false });

  const events = (await recordedEvents(ctx.page)).filter(
    (e) => e.event === 'capture-paused-changed',
  );
  expect(events.map((e) => e.payload)).toEqual([true, false, true, false]);
});

test('"Open Ferrowyn" toggles and "Open Web Dashboard" sends its event', async () => {
  await invoke(ctx.page, 'hide_window');
  await clearEvents(ctx.page);
  await chooseMenuItem(0);
  await waitFor('the window shown and focused', shownAndFocused);
  await chooseMenuItem(2);
  const events = await waitFor('the dashboard request', async () => {
    const got = await recordedEvents(ctx.page);
    return got.some((e) => e.event === 'open-dashboard-requested') ? got : null;
  });
  expect(events).toEqual([
    { event: 'picker-shown', payload: null },
    { event: 'open-dashboard-requested', payload: null },
  ]);
});

test('a held-back secret badges the icon and leaves the window hidden; dismissing it takes the badge away', async () => {
  await invoke(ctx.page, 'hide_window');
  await waitFor('the window hidden', async () => !(await isMapped(ctx.display, main)));
  let pictures = 0;
  const iconPicture = async () => {
    const file = path.join(shots, `icon-${(pictures += 1)}.png`);
    await run('import', ['-window', tray, file], ctx.display.env);
    return file;
  };
  const plain = await iconPicture();
  await xclipCopy(ctx.display, 'ghp_R2d2C3poBb8y1Wan9Kenobi0Jabba7Solo44');
  await waitFor('the badge', async () => !(await samePicture(plain, await iconPicture())));
  expect(await isMapped(ctx.display, main)).toBe(false);

  // The banner waits in the picker for the next time it opens.
  await invoke(ctx.page, 'show_window');
  await waitFor('the window shown and focused', shownAndFocused);
  expect(await ctx.page.textContent('.fw-bar-pending .fw-bar-text')).toBe(
    'Detected GitHub Token (blocked from plaintext)',
  );
  await ctx.page.click('button[aria-label="Dismiss detected secret"]', { force: true });
  await waitFor('the plain icon again', async () => samePicture(plain, await iconPicture()));
});

test('"Quit Ferrowyn" ends the process with status 0, also while the window is hidden', async () => {
  await invoke(ctx.page, 'hide_window');
  await waitFor('the window hidden', async () => !(await isMapped(ctx.display, main)));
  await chooseMenuItem(3);
  expect(await ctx.app.exited).toEqual({ code: 0, signal: null });
});
