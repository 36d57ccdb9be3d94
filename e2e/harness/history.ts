// The settings screen's "History" card, driven through its buttons and its confirmation sheet.
import type { Page } from 'playwright-core';
import { openSettings } from './account';
import { waitFor } from './processes';

// Makes both of the app's history file dialogs answer `file` at once.
export function historyFileEnv(file: string): Record<string, string> {
  return { FERROWYN_TEST_HISTORY_FILE: file };
}

declare global {
  interface Window {
    __fwHistoryWork?: { changed: boolean; stop(): void };
  }
}

// From now on notes whether the card changed: the work pressed next is under way, or done (a clear
// with nothing to delete in an account ends at once).
async function watchWork(page: Page): Promise<void> {
  await page.evaluate(() => {
    window.__fwHistoryWork?.stop();
    const work = { changed: false, stop: () => {} };
    const observer = new MutationObserver(() => (work.changed = true));
    observer.observe(document.querySelector('.fw-history')!, {
      subtree: true,
      childList: true,
      characterData: true,
      attributes: true,
    });
    work.stop = () => observer.disconnect();
    window.__fwHistoryWork = work;
  });
}

// The status line, once the work noted by watchWork has ended (the card's buttons are enabled
// again).
function workEnded(page: Page, what: string): Promise<string> {
  return waitFor(what, () =>
    page.evaluate(() => {
      const card = document.querySelector('.fw-history');
      const idle = card?.querySelector<HTMLButtonElement>('button')?.disabled === false;
      if (!window.__fwHistoryWork?.changed || !idle) return null;
      window.__fwHistoryWork.stop();
      return card.querySelector('.fw-history-line')?.textContent ?? '';
    }),
  );
}

// Presses "Export…" or "Import…" on the settings screen and answers the status line it ends with.
export async function runHistoryFile(page: Page, button: 'Export…' | 'Import…'): Promise<string> {
  await openSettings(page);
  await watchWork(page);
  await page.click(`.fw-history button:text-is("${button}")`, { force: true });
  return workEnded(page, `the end of "${button}"`);
}

export interface ClearSheetView {
  title: string;
  // The pinned-clips choice: its label, and whether it is ticked.
  choice: string;
  checked: boolean;
}

function clearSheetView(page: Page): Promise<ClearSheetView | null> {
  return page.evaluate(() => {
    const sheet = document.querySelector('.fw-clear-sheet');
    if (!sheet) return null;
    return {
      title: sheet.querySelector('.fw-clear-title')?.textContent ?? '',
      choice: sheet.querySelector('.fw-clear-check')?.textContent ?? '',
      checked: sheet.querySelector<HTMLInputElement>('.fw-clear-check input')?.checked ?? false,
    };
  });
}

// Opens the confirmation of "Clear history…" and answers what it shows.
export async function openClearSheet(page: Page): Promise<ClearSheetView> {
  await openSettings(page);
  await page.click('.fw-history button:text-is("Clear history…")', { force: true });
  return waitFor('the confirmation', () => clearSheetView(page));
}

// Ticks "Also remove pinned clips" in the open confirmation and answers what it shows then.
export async function removePinnedToo(page: Page): Promise<ClearSheetView> {
  const before = await clearSheetView(page);
  await page.click('.fw-clear-check input', { force: true });
  return waitFor('the confirmation to count the pinned clips', async () => {
    const view = await clearSheetView(page);
    return view && view.title !== before?.title ? view : null;
  });
}

// Presses "Clear" in the open confirmation and answers the status line the clear ends with.
export async function confirmClear(page: Page): Promise<string> {
  await watchWork(page);
  await page.click('.fw-clear-sheet button:text-is("Clear")', { force: true });
  return workEnded(page, 'the end of the clear');
}
