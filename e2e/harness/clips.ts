// The app's persisted clip list, read and written through its page's local storage.
import { createHash, randomBytes } from 'node:crypto';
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

// A text clip made on the device while signed out, copied at `copiedAt` (ms since the epoch), as
// the app stores one; its fingerprint as the host takes it.
export function localClipRecord(
  content: string,
  copiedAt: number,
  fields: Partial<Clip> = {},
): Clip {
  const time = new Date(copiedAt).toISOString();
  return {
    id: `local_${copiedAt}_${randomBytes(3).toString('hex').slice(0, 5)}`,
    user_id: 'local',
    content,
    content_hash: createHash('sha256').update(content.trim()).digest('hex'),
    source_domain: 'desktop:linux',
    is_pinned: false,
    is_secret: false,
    secret_label: null,
    use_count: 1,
    clip_type: 'text',
    collection_id: null,
    tags: ['desktop'],
    metadata: null,
    created_at: time,
    last_copied_at: time,
    ...fields,
  };
}

declare global {
  interface Window {
    __fwListings?: string[][];
  }
}

// From now on notes, every 10 ms, the stored list's contents in order whenever it changed; the
// answer reads what was noted so far.
export async function watchStoredLists(page: Page): Promise<() => Promise<string[][]>> {
  await page.evaluate((key) => {
    const noted: string[][] = [];
    window.__fwListings = noted;
    let last = '';
    setInterval(() => {
      const text = localStorage.getItem(key) ?? '[]';
      if (text === last) return;
      last = text;
      noted.push((JSON.parse(text) as { content: string }[]).map((clip) => clip.content));
    }, 10);
  }, CLIPS_KEY);
  return () => page.evaluate(() => window.__fwListings ?? []);
}

// Puts a text too long to sync into the page's IndexedDB, where the app keeps such texts by their
// fingerprint (the stored list then holds only their beginning, marked `textElsewhere`).
export async function storeLongText(page: Page, hash: string, text: string): Promise<void> {
  await page.evaluate(
    ([key, value]) =>
      new Promise<void>((resolve, reject) => {
        const open = indexedDB.open('ferrowyn_desktop_long_texts_v1', 1);
        open.onupgradeneeded = () => open.result.createObjectStore('texts');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const transaction = open.result.transaction('texts', 'readwrite');
          transaction.objectStore('texts').put(value, key);
          transaction.oncomplete = () => {
            open.result.close();
            resolve();
          };
          transaction.onerror = () => reject(transaction.error);
        };
      }),
    [hash, text] as const,
  );
}
