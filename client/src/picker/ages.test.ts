// The rows' ages: one clock reading for every row, taken when the window is shown and once a minute
// while it stays shown, none while it is hidden; and the rows in real Chromium following it.
import { expect, test } from 'vitest';
import { createStore } from '../state';
import { manualTimers } from '../test-support';
import { clip } from './clips.fixture';
import { advance, mount, page, texts, usePickerPage } from './pickerDriver.fixture';
import { AGE_REFRESH_MS, refreshAges } from '.';

usePickerPage();

test('the reading is renewed on showing and each minute while shown, never while hidden', async () => {
  const timers = manualTimers();
  const start = timers.now();
  const ages = createStore(0);
  let shown = true;
  let changed: (shown: boolean) => void = () => {};
  const visibility = {
    shown: () => shown,
    watch: (listener: (value: boolean) => void) => {
      changed = listener;
      return () => {
        changed = () => {};
      };
    },
  };
  const stop = refreshAges(ages, timers, visibility);
  expect(ages.get()).toBe(start);
  await timers.advance(AGE_REFRESH_MS - 1);
  expect(ages.get()).toBe(start);
  await timers.advance(1);
  expect(ages.get()).toBe(start + AGE_REFRESH_MS);

  shown = false;
  changed(false);
  expect(timers.pending).toBe(0);
  await timers.advance(AGE_REFRESH_MS * 10);
  expect(ages.get()).toBe(start + AGE_REFRESH_MS);

  shown = true;
  changed(true);
  expect(ages.get()).toBe(start + AGE_REFRESH_MS * 11);
  stop();
  expect(timers.pending).toBe(0);
});

test('rows drawn early and late show their ages from one reading, renewed each minute', async () => {
  const at = (secondsBefore: number) =>
    new Date(Date.UTC(2026, 0, 15, 12, 0, 0) - secondsBefore * 1000).toISOString();
  const newer = clip('newer', { content: 'copied 30 s before', last_copied_at: at(30) });
  const older = clip('older', { content: 'copied 90 s before', last_copied_at: at(90) });
  await mount({ clips: [newer, older] });
  expect(await texts('.fw-age')).toEqual(['just now', '1m']);
  // Half a minute after the refresh, a sync brings a clip copied together with the newer one.
  await advance(AGE_REFRESH_MS * 1.5);
  const synced = clip('synced', { content: 'copied with the newer one', last_copied_at: at(30) });
  await page().evaluate((clips) => globalThis.fwPicker.setClips(clips), [synced, newer, older]);
  await page().waitForFunction(() => document.querySelectorAll('.fw-age').length === 3);
  expect(await texts('.fw-age')).toEqual(['1m', '1m', '2m']);
});
