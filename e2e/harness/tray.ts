// The app's tray menu in the test display's tray host: opening it and choosing an item.
import type { XDisplay } from './display';
import { delay, waitFor } from './processes';
import { clickWindow, isMapped, openMenus, pressKeys } from './x11';

// Right-clicks the tray icon and answers the menu window once it is mapped.
export async function openTrayMenu(display: XDisplay, tray: string, main: string): Promise<string> {
  // Clicks closer together than the double-click interval would pair up into a double click.
  await delay(500);
  await clickWindow(display, tray, 3);
  return waitFor('the tray menu', async () => (await openMenus(display, main))[0] ?? null);
}

// Chooses the menu row `index` (0 = first item; the separator is skipped by the keyboard) and
// waits for the menu to close.
export async function chooseTrayItem(
  display: XDisplay,
  tray: string,
  main: string,
  index: number,
): Promise<void> {
  const menu = await openTrayMenu(display, tray, main);
  for (let i = 0; i <= index; i++) await pressKeys(display, 'Down');
  await pressKeys(display, 'Return');
  await waitFor(
    'the menu to close',
    async () => !(await isMapped(display, menu).catch(() => false)),
  );
}
