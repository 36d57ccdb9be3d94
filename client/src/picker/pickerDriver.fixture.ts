// Drives the picker's test page in real Chromium: one browser per test file, a fresh mount per
// test, and the small readers the tests share.
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, expect } from 'vitest';
import { startBrowserPage, type BrowserPage } from '../test-support/browserPage';
import { mixedClips } from './clips.fixture';
import type { MountOptions } from './pickerPage.fixture';

let served: BrowserPage | undefined;
let current: Page | undefined;

// Registers the hooks that start the page before the file's tests and close it after them.
export function usePickerPage(): void {
  beforeAll(async () => {
    served = await startBrowserPage(
      fileURLToPath(new URL('./pickerPage.fixture.ts', import.meta.url)),
    );
    current = await served.browser.newPage({ viewport: { width: 580, height: 460 } });
    await current.goto(served.url);
    await current.waitForFunction(() => globalThis.fwPicker !== undefined);
  });
  afterAll(async () => {
    await served?.close();
  });
}

export function page(): Page {
  if (!current) throw new Error('usePickerPage() has not started the page yet');
  return current;
}

// Renders a fresh picker; the mixed list unless the options name other clips.
export async function mount(options: Partial<MountOptions> = {}): Promise<void> {
  await page().evaluate((o) => globalThis.fwPicker.mount(o), { clips: mixedClips(), ...options });
  await page().waitForSelector('.search-input');
  // Components subscribe to their stores in effects, which run after the first paint.
  await page().evaluate(
    () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))),
  );
}

export const selectedIndex = () => page().evaluate(() => globalThis.fwPicker.state().selectedIndex);
export const commands = async () =>
  (await page().evaluate(() => globalThis.fwPicker.calls())).map((call) => call.command);
export const operations = () => page().evaluate(() => globalThis.fwPicker.operations());
export const toasts = () => page().evaluate(() => globalThis.fwPicker.toasts());
export const advance = (ms: number) => page().evaluate((t) => globalThis.fwPicker.advance(t), ms);
export const texts = (selector: string) =>
  page().$$eval(selector, (nodes) => nodes.map((node) => node.textContent ?? ''));
export const focusedClass = () => page().evaluate(() => document.activeElement?.className ?? '');

export async function selectedRowIs(index: number): Promise<void> {
  await page().waitForSelector(`.clip-card.selected[data-idx="${index}"]`);
  expect(await page().$$('.clip-card.selected')).toHaveLength(1);
}
