// The page frame in the real app: screenshots of the frame and the settings screen in both themes
// (kept in FW_SCREENSHOT_DIR when set), nothing cut off at 580×540, and the pause state following
// the tray through the pill, the pause button and the settings switch.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import {
  chooseTrayItem,
  desktopSession,
  findMainWindow,
  findTrayIcon,
  geometry,
  invoke,
  isMapped,
  run,
  waitFor,
  windowScreenshot,
  xdotool,
} from '../harness';

const ctx = desktopSession();
const keepShots = process.env.FW_SCREENSHOT_DIR;
let shots: string;
let main: string;

// The palette's --bg of each theme, as ImageMagick prints a pixel.
const BACKGROUND = { light: 'F5F7FA', dark: '0C1018' };

beforeAll(async () => {
  shots = keepShots ?? mkdtempSync(path.join(tmpdir(), 'fw-e2e-frame-'));
  mkdirSync(shots, { recursive: true });
  main = await findMainWindow(ctx.display);
});

afterAll(() => {
  if (!keepShots) rmSync(shots, { recursive: true, force: true });
});

async function click(selector: string): Promise<void> {
  await ctx.page.click(selector, { force: true });
}

function screenshot(name: string): Promise<string> {
  return windowScreenshot(ctx.display, ctx.page, main, path.join(shots, `${name}.png`));
}

async function pixel(file: string, x: number, y: number): Promise<string> {
  return (await run('convert', [file, '-format', `%[hex:p{${x},${y}}]`, 'info:-'])).trim();
}

// Shown elements reaching past the window (below it only outside a list that scrolls to them),
// and text cut off without an ellipsis.
function cutOff(): Promise<string[]> {
  return ctx.page.evaluate(() => {
    const scrolledTo = (element: Element): boolean => {
      for (let above = element.parentElement; above; above = above.parentElement) {
        const overflow = getComputedStyle(above).overflowY;
        const scrolls = overflow === 'auto' || overflow === 'scroll';
        if (scrolls && above.scrollHeight > above.clientHeight) return true;
      }
      return false;
    };
    const found: string[] = [];
    for (const element of Array.from(document.querySelectorAll<HTMLElement>('body *'))) {
      const style = getComputedStyle(element);
      if (style.display === 'none' || style.visibility === 'hidden') continue;
      const rect = element.getBoundingClientRect();
      if (rect.width === 0 && rect.height === 0) continue;
      const below = rect.bottom > innerHeight + 0.5 && !scrolledTo(element);
      const outside = rect.right > innerWidth + 0.5 || below;
      const textCut =
        element.children.length === 0 &&
        element.clientWidth > 0 &&
        element.scrollWidth > element.clientWidth + 1 &&
        style.textOverflow !== 'ellipsis';
      if (outside || textCut) found.push(`${element.tagName.toLowerCase()}.${element.className}`);
    }
    return found;
  });
}

async function openSettings(): Promise<void> {
  if ((await ctx.page.$('.auth-panel')) === null) {
    await click('button[aria-label="Account & Settings"]');
  }
  await waitFor('the settings screen', () => ctx.page.$('.auth-panel'));
}

test.each(['light', 'dark'] as const)(
  'the frame and the settings screen in %s fit 580×540',
  async (theme) => {
    expect(await ctx.page.evaluate(() => [innerWidth, innerHeight])).toEqual([580, 540]);
    await openSettings();
    await click(`.fw-theme-tabs .tab-btn:text-is("${theme}")`);
    await waitFor(`the ${theme} theme`, () =>
      ctx.page.evaluate(
        (wanted) => document.documentElement.getAttribute('data-theme') === wanted,
        theme,
      ),
    );
    const settings = await screenshot(`settings-${theme}`);
    expect(await cutOff()).toEqual([]);
    // Outside the cards the screen shows the page's background colour.
    expect(await pixel(settings, 4, 300)).toBe(BACKGROUND[theme]);

    await click('button:text-is("Back to Clips")');
    await waitFor('the picker screen', async () => (await ctx.page.$('.auth-panel')) === null);
    const frame = await screenshot(`frame-${theme}`);
    expect(await cutOff()).toEqual([]);
    // Beside the picker's empty state, which the screen slot now holds.
    expect(await pixel(frame, 4, 300)).toBe(BACKGROUND[theme]);

    // The rightmost tooltip stays inside the window.
    await ctx.page.hover('button[aria-label="Hide to tray (Esc)"]', { force: true });
    await waitFor('the tooltip', () =>
      ctx.page.evaluate(() =>
        Array.from(document.querySelectorAll('.fw-tip-bubble')).some(
          (bubble) => getComputedStyle(bubble).visibility === 'visible',
        ),
      ),
    );
    await screenshot(`tooltip-${theme}`);
    expect(await cutOff()).toEqual([]);
    await ctx.page.mouse.move(290, 300);
  },
);

test('a pause from the tray reaches the status pill, the pause button and the settings switch', async () => {
  const tray = await findTrayIcon(ctx.display);
  await openSettings();
  const shown = () =>
    ctx.page.evaluate(() => ({
      pill: document.querySelector('.status-pill')?.textContent,
      button: document.querySelector('.header-actions .icon-btn')?.getAttribute('aria-label'),
      switch: document
        .querySelector('[role="switch"][aria-label="Pause OS clipboard capture"]')
        ?.getAttribute('aria-checked'),
    }));
  expect(await shown()).toEqual({ pill: 'Live', button: 'Pause capture', switch: 'false' });

  await chooseTrayItem(ctx.display, tray, main, 1);
  const paused = { pill: 'Paused', button: 'Resume capture', switch: 'true' };
  await waitFor('the paused state on the page', async () =>
    JSON.stringify(await shown()) === JSON.stringify(paused) ? true : null,
  );
  await screenshot('settings-paused');

  await chooseTrayItem(ctx.display, tray, main, 1);
  await waitFor('the live state on the page', async () => (await shown()).pill === 'Live');
  expect(await shown()).toEqual({ pill: 'Live', button: 'Pause capture', switch: 'false' });
});

test('the page toggle pauses the host, says so, and the minimise button hides the window', async () => {
  await click('.status-pill');
  await waitFor('the toast', () => ctx.page.$('.toast-banner:text-is("System capture paused")'));
  expect(await invoke(ctx.page, 'get_capture_paused')).toEqual({ ok: true, value: true });
  await click('button[aria-label="Resume capture"]');
  await waitFor('the toast', () => ctx.page.$('.toast-banner:text-is("System capture active")'));
  expect(await invoke(ctx.page, 'get_capture_paused')).toEqual({ ok: true, value: false });

  await click('button[aria-label="Hide to tray (Esc)"]');
  await waitFor('the window hidden', async () => !(await isMapped(ctx.display, main)));
  await invoke(ctx.page, 'show_window');
  await waitFor('the window shown', () => isMapped(ctx.display, main));
});

test('a press on the title bar away from its controls moves the window', async () => {
  const before = await geometry(ctx.display, main);
  // Between the status pill and the header buttons.
  await xdotool(ctx.display, 'mousemove', '--window', main, '320', '25', 'mousedown', '1');
  for (let step = 0; step < 6; step++) {
    await xdotool(ctx.display, 'mousemove_relative', '--', '15', '10');
  }
  await xdotool(ctx.display, 'mouseup', '1');
  const after = await waitFor('the window moved', async () => {
    const now = await geometry(ctx.display, main);
    return now.x !== before.x || now.y !== before.y ? now : null;
  });
  expect(after.x).toBeGreaterThan(before.x);
  expect(after.y).toBeGreaterThan(before.y);
});
