// The ticker's timers as sign-in and the channel's liveness change: none while signed out, the
// 3 s tick while signed in without a live channel, one timer for the 30 s while live.
import { expect, test } from 'vitest';
import { createStore } from '../state';
import { manualTimers } from '../test-support';
import { LIVE_PERIOD_MS, POLL_PERIOD_MS, TICK_MS } from '.';
import { startTicker } from './ticker';

function ticker(signedIn: boolean, live: boolean) {
  const timers = manualTimers();
  const start = timers.now();
  const flags = { signedIn: createStore(signedIn), live: createStore(live) };
  const syncs: number[] = [];
  const running = startTicker(timers, flags, () => syncs.push(timers.now() - start));
  const set = (flag: keyof typeof flags, value: boolean) => flags[flag].update(() => value);
  return { timers, syncs, running, set };
}

test('signed out there is no timer; signing in starts the 3 s tick, signing out ends it', async () => {
  const { timers, syncs, set } = ticker(false, false);
  expect(timers.pending).toBe(0);
  await timers.advance(LIVE_PERIOD_MS);
  set('signedIn', true);
  expect(timers.pending).toBe(1);
  // The mark is still the start: the first tick after signing in syncs.
  await timers.advance(TICK_MS + POLL_PERIOD_MS);
  expect(syncs).toEqual([LIVE_PERIOD_MS + TICK_MS, LIVE_PERIOD_MS + TICK_MS + POLL_PERIOD_MS]);
  set('signedIn', false);
  expect(timers.pending).toBe(0);
});

test('while live one timer waits out 30 s from the mark; a focus sync moves it', async () => {
  const { timers, syncs, running } = ticker(true, true);
  expect(timers.pending).toBe(1);
  await timers.advance(LIVE_PERIOD_MS);
  expect(syncs).toEqual([LIVE_PERIOD_MS]);
  await timers.advance(20_000);
  running.markNow();
  expect(timers.pending).toBe(1);
  await timers.advance(LIVE_PERIOD_MS * 2);
  expect(syncs).toEqual([LIVE_PERIOD_MS, 50_000 + LIVE_PERIOD_MS, 50_000 + 2 * LIVE_PERIOD_MS]);
  running.dispose();
  expect(timers.pending).toBe(0);
});

test('the channel going live and dropping switches between the one timer and the tick', async () => {
  const { timers, syncs, set } = ticker(true, false);
  await timers.advance(POLL_PERIOD_MS);
  expect(syncs).toEqual([POLL_PERIOD_MS]);
  set('live', true);
  await timers.advance(LIVE_PERIOD_MS - 1);
  expect(syncs).toEqual([POLL_PERIOD_MS]);
  // Dropped 1 ms before its sync was due: the tick takes over, and 6 s have long passed.
  set('live', false);
  await timers.advance(TICK_MS);
  expect(syncs).toEqual([POLL_PERIOD_MS, POLL_PERIOD_MS + LIVE_PERIOD_MS - 1 + TICK_MS]);
  expect(timers.pending).toBe(1);
});
