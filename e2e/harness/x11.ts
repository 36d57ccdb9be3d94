// X11 queries and input through xdotool, xprop and xwininfo.
import type { Page } from 'playwright-core';
import type { XDisplay } from './display';
import { run, tryRun, waitFor } from './processes';

export interface Geometry {
  x: number;
  y: number;
  width: number;
  height: number;
  // "IsViewable" when mapped (and its parents are), "IsUnMapped" when hidden.
  mapState: string;
}

export async function geometry(display: XDisplay, window: string): Promise<Geometry> {
  const text = await run('xwininfo', ['-id', window], display.env);
  const field = (label: string): string => {
    const match = text.match(new RegExp(`${label}:\\s+(\\S+)`));
    if (!match?.[1]) throw new Error(`xwininfo has no ${label} for ${window}`);
    return match[1];
  };
  return {
    x: Number(field('Absolute upper-left X')),
    y: Number(field('Absolute upper-left Y')),
    width: Number(field('Width')),
    height: Number(field('Height')),
    mapState: field('Map State'),
  };
}

export function xprop(display: XDisplay, window: string, ...properties: string[]): Promise<string> {
  return run('xprop', ['-id', window, ...properties], display.env);
}

export async function isMapped(display: XDisplay, window: string): Promise<boolean> {
  return (await geometry(display, window)).mapState === 'IsViewable';
}

// The window that has the input focus, as a decimal id, or null.
export async function activeWindow(display: XDisplay): Promise<string | null> {
  const out = await tryRun('xdotool', ['getactivewindow'], display.env);
  return out === null ? null : out.trim();
}

// Windows of the app's class whose size passes `accept`.
async function appWindows(display: XDisplay, accept: (g: Geometry) => boolean): Promise<string[]> {
  const out = await tryRun('xdotool', ['search', '--classname', '^ferrowyn-desktop$'], display.env);
  if (out === null) return [];
  const found: string[] = [];
  for (const id of out.split('\n').filter(Boolean)) {
    const g = await geometry(display, id).catch(() => null);
    if (g && accept(g)) found.push(id);
  }
  return found;
}

// The window "main" (a decimal id), found by its class and its size.
export async function findMainWindow(display: XDisplay): Promise<string> {
  return waitFor('the main window', async () => {
    const ids = await appWindows(display, (g) => g.width >= 400 && g.height >= 400);
    for (const id of ids) {
      if ((await xprop(display, id, 'WM_NAME')).includes('"Ferrowyn"')) return id;
    }
    return null;
  });
}

// The tray icon embedded in trayer (a small window of the app's class inside the panel).
export async function findTrayIcon(display: XDisplay): Promise<string> {
  return waitFor('the tray icon', async () => {
    const ids = await appWindows(
      display,
      (g) => g.mapState === 'IsViewable' && g.width <= 64 && g.width > 4 && g.y < 30,
    );
    return ids[0] ?? null;
  });
}

// Mapped popup menus of the app (override-redirect windows that are not the main window).
export async function openMenus(display: XDisplay, mainWindow: string): Promise<string[]> {
  const ids = await appWindows(
    display,
    (g) => g.mapState === 'IsViewable' && g.width > 40 && g.height > 40,
  );
  return ids.filter((id) => id !== mainWindow);
}

export function xdotool(display: XDisplay, ...args: string[]): Promise<string> {
  return run('xdotool', args, display.env);
}

export function pressKeys(display: XDisplay, keys: string): Promise<string> {
  return xdotool(display, 'key', '--clearmodifiers', keys);
}

export function clickWindow(display: XDisplay, window: string, button: 1 | 2 | 3): Promise<string> {
  return xdotool(display, 'mousemove', '--window', window, '8', '8', 'click', String(button));
}

// Starts another program's window (xev) and gives it the focus; answers its id and a stop.
export async function startOtherWindow(
  display: XDisplay,
): Promise<{ id: string; stop: () => void }> {
  const { spawn } = await import('node:child_process');
  const child = spawn('xev', ['-name', 'fw-other-window', '-geometry', '300x200+20+40'], {
    env: display.env,
    stdio: 'ignore',
  });
  const id = await waitFor('the other window', async () => {
    const out = await tryRun('xdotool', ['search', '--name', '^fw-other-window$'], display.env);
    return out?.split('\n').find(Boolean) ?? null;
  });
  await xdotool(display, 'windowactivate', '--sync', id);
  return { id, stop: () => child.kill('SIGTERM') };
}

// Saves the window as the X server shows it, once the page has drawn its current state.
export async function windowScreenshot(
  display: XDisplay,
  page: Page,
  window: string,
  file: string,
): Promise<string> {
  await page.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
  );
  await run('import', ['-window', window, file], display.env);
  return file;
}
