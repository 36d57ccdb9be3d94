// The caret's blink after input: on at once, blinking for a few seconds, then steady with no timer.
import { expect, test } from 'vitest';
import { manualTimers } from '../test-support';
import { CARET_BLINK_FOR_MS, CARET_BLINK_MS, caretBlink } from '.';

const blinks = (count: number, from: boolean) =>
  Array.from({ length: count }, (_, i) => (i % 2 === 0 ? !from : from));

test('the caret blinks after each wake, then stays on with no timer left', async () => {
  const timers = manualTimers();
  const shown: boolean[] = [];
  const blink = caretBlink(timers, (visible) => shown.push(visible));
  const perWake = CARET_BLINK_FOR_MS / CARET_BLINK_MS;

  blink.wake();
  await timers.advance(CARET_BLINK_FOR_MS * 3);
  expect(shown).toEqual(blinks(perWake, true));
  expect(shown.at(-1)).toBe(true);
  expect(timers.pending).toBe(0);

  // A keystroke while the caret is off shows it at once and blinks a whole period again.
  shown.length = 0;
  blink.wake();
  await timers.advance(CARET_BLINK_MS);
  blink.wake();
  await timers.advance(CARET_BLINK_FOR_MS);
  expect(shown).toEqual([false, true, ...blinks(perWake, true)]);

  // Losing the focus mid-blink leaves it on.
  shown.length = 0;
  blink.wake();
  await timers.advance(CARET_BLINK_MS);
  blink.rest();
  expect(shown).toEqual([false, true]);
  expect(timers.pending).toBe(0);
});
