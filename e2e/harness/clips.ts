// The app's persisted clip list, read and written through its page's local storage.
import type { Page } from 'playwright-core';
import type { Clip } from '../../client/src/records';

export const CLIPS_KEY = 'ferrowyn_desktop_local_clips_v1';

export function storedClips(page: Page): Promise<Clip[]> {
  return page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? '[]') as Clip[], CLIPS_KEY);
}

// Replaces the stored list; the app reads it at its next start. Rejects when it exceeds the
// page's storage quota.
export async function storeClips(page: Page, clips: Clip[]): Promise<void> {
  await page.evaluate(([key, value]) => localStorage.setItem(key, value), [
    CLIPS_KEY,
    JSON.stringify(clips),
  ] as const);
}
