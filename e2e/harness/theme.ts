// The page's light and dark palettes, switched through the title bar's button.
import type { Page } from 'playwright-core';
import { waitFor } from './processes';

export type Theme = 'light' | 'dark';

// Switches the page to `theme` unless it shows it. The button gets the click itself, so that a
// sheet's backdrop over it stays open.
export async function useTheme(page: Page, theme: Theme): Promise<void> {
  const shown = () => page.evaluate(() => document.documentElement.dataset.theme);
  if ((await shown()) === theme) return;
  const toggle = theme === 'dark' ? 'Switch to dark mode' : 'Switch to light mode';
  await page.locator(`button[aria-label="${toggle}"]`).dispatchEvent('click');
  await waitFor(`the ${theme} theme`, async () => (await shown()) === theme);
}
