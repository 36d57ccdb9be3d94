// Full syncs, their triggers and the ticker, pin and trash, against the real stand-in service
// with an injected clock.
import { afterEach, describe, expect, test } from 'vitest';
import { authorizedRequest, refreshSession, setApiClock, setClipPinned } from '../api';
import { createAuth } from '../auth';
import { saveStoredSession } from '../storage';
import { RECENTLY_DELETED_MS } from '../capture';
import { ACTION_TOAST_MS } from '../frame';
import { injectFault, requestCount, startHttpFixture, waitFor } from '../test-support';
import { clip, ids } from './clip.fixture';
import {
  clipFetches,
  comeBack,
  goOffline,
  serviceClips,
  syncFixture,
  type SyncFixture,
} from './syncApp.fixture';
import { LIVE_PERIOD_MS, POLL_PERIOD_MS, TICK_MS } from '.';

let stopSync: (() => void) | null = null;

function started(fixture: SyncFixture): SyncFixture {
  stopSync = fixture.sync.start();
  return fixture;
}

afterEach(() => {
  stopSync?.();
  stopSync = null;
});

// Advances the clock and answers how many clip fetches the ticks started meanwhile.
async function fetchesDuring(fixture: SyncFixture, ms: number): Promise<number> {
  const before = await clipFetches();
  await fixture.timers.advance(ms);
  await fixture.idle();
  return (await clipFetches()) - before;
}

async function closedPortUrl(): Promise<string> {
  const server = await startHttpFixture({});
  await server.close();
  return server.url;
}

describe('ticker and triggers', () => {
  test('without a live channel a silent sync runs every 6 s, and a focus sync moves the mark', async () => {
    await injectFault({ method: 'GET', path: '/api/realtime/config', status: 503, count: 1 });
    const fixture = await syncFixture();
    const before = await clipFetches();
    started(fixture);
    await fixture.idle();
    expect((await clipFetches()) - before).toBe(1);
    expect(await fetchesDuring(fixture, TICK_MS)).toBe(0);
    expect(await fetchesDuring(fixture, TICK_MS)).toBe(1);
    await fixture.timers.advance(1000);
    fixture.focus();
    await fixture.idle();
    // Mark at 7 s: the ticks at 9 s and 12 s find less than 6 s; the one at 15 s syncs.
    expect(await fetchesDuring(fixture, 5000)).toBe(0);
    expect(await fetchesDuring(fixture, 3000)).toBe(1);
    expect(fixture.sync.live()).toBe(false);
    expect(fixture.host.calls).toEqual([]);
  });

  test('while the channel is live, no ticker sync runs sooner than 30 s after the mark', async () => {
    const fixture = started(await syncFixture());
    await fixture.idle();
    await waitFor('the channel to be live', () => fixture.sync.live());
    expect(await fetchesDuring(fixture, LIVE_PERIOD_MS - TICK_MS)).toBe(0);
    expect(await fetchesDuring(fixture, TICK_MS)).toBe(1);
    expect(await fetchesDuring(fixture, POLL_PERIOD_MS * 4)).toBe(0);
  });

  test('signed out, the ticker and focus send nothing and no channel is opened', async () => {
    const fixture = await syncFixture({ signedIn: false });
    const configs = await requestCount('/api/realtime/config');
    const before = await clipFetches();
    started(fixture);
    fixture.focus();
    await fixture.timers.advance(LIVE_PERIOD_MS * 2);
    await fixture.sync.syncNow({ withMessages: true });
    expect((await clipFetches()) - before).toBe(0);
    expect(await requestCount('/api/realtime/config')).toBe(configs);
    expect(fixture.app.frame.state.get().toast).toBeNull();
  });

  test('focus and "picker-shown" at the same moment run one sync', async () => {
    const fixture = await syncFixture();
    const before = await clipFetches();
    fixture.focus = () => {};
    const both = Promise.all([
      fixture.sync.syncNow({ withMessages: false }),
      fixture.sync.syncNow({ withMessages: true }),
    ]);
    expect(fixture.app.frame.state.get().syncing).toBe(true);
    await both;
    expect((await clipFetches()) - before).toBe(1);
    // The caller that asked for messages shared a silent sync: nothing is shown.
    expect(fixture.app.frame.state.get()).toMatchObject({ syncing: false, toast: null });
  });
});

describe('full sync', () => {
  test('local clips the fetch does not hold stay, service clips are replaced, all in copy order', async () => {
    const fixture = await syncFixture();
    const session = fixture.session!;
    const [first, second] = await serviceClips(session, ['one', 'two']);
    await authorizedRequest(session, '/api/collections', {
      method: 'POST',
      body: { name: 'Work', color: '#16a34a' },
    });
    const at = (ms: number) => new Date(Date.parse(first!.last_copied_at) + ms).toISOString();
    fixture.app.clips.apply(() => [
      clip('local_newest', { created_at: at(60_000), last_copied_at: at(60_000) }),
      clip('s_stale'),
      clip('local_b', { content_hash: first!.content_hash }),
      clip('local_oldest', { created_at: at(-60_000), last_copied_at: at(-60_000) }),
    ]);
    await fixture.sync.syncNow({ withMessages: true });
    const service = [second!.id, first!.id];
    expect(ids(fixture.app.clips.get())).toEqual(['local_newest', ...service, 'local_oldest']);
    expect(fixture.app.frame.state.get()).toMatchObject({
      toast: 'Synced 2 clips',
      syncing: false,
      collections: [expect.objectContaining({ name: 'Work', color: '#16a34a' })],
    });
  });

  test('a long history comes in pages up to 250 clips with the pins besides; local clips never go', async () => {
    const fixture = await syncFixture();
    const session = fixture.session!;
    const contents = Array.from({ length: 263 }, (_, i) => `service clip ${i}`);
    const stored = await serviceClips(session, contents);
    // The oldest clip of the account is pinned: the service lists it first.
    await setClipPinned(session, stored[0]!.id, true);
    const locals = Array.from({ length: 30 }, (_, i) => clip(`local_${i}`));
    fixture.app.clips.apply(() => locals);
    const gone = [{ id: 'deleted-on-the-web', name: 'Old' }];
    fixture.app.frame.state.update((state) => ({ ...state, collections: gone }));
    const before = await clipFetches();
    await fixture.sync.syncNow({ withMessages: true });
    expect((await clipFetches()) - before).toBe(2);
    const list = fixture.app.clips.get();
    expect(list.filter((c) => !c.is_pinned)).toHaveLength(250);
    expect(list[0]!.id).toBe(stored[0]!.id);
    // The local clips are older than the service's and stay; the oldest service clips make room.
    expect(ids(list.slice(-30))).toEqual(ids(locals));
    expect(ids(list.slice(1, 221))).toEqual(ids(stored.slice(-220).reverse()));
    // The account has no collections: the menu's list empties.
    expect(fixture.app.frame.state.get()).toMatchObject({
      toast: 'Synced 221 clips',
      collections: [],
    });
  });

  test('a failed fetch leaves the lists as they were; only a sync with messages says so', async () => {
    const fixture = await syncFixture();
    const list = [clip('local_a'), clip('s_1')];
    fixture.app.clips.apply(() => list);
    const collections = [{ id: 'c', name: 'Kept' }];
    fixture.app.frame.state.update((state) => ({ ...state, collections }));
    await injectFault({ method: 'GET', path: '/api/clips', status: 500, count: 2 });
    await fixture.sync.syncNow({ withMessages: false });
    expect(fixture.app.frame.state.get().toast).toBeNull();
    await fixture.sync.syncNow({ withMessages: true });
    expect(fixture.app.frame.state.get()).toMatchObject({
      toast: 'Failed to load clips (500)',
      collections,
      syncing: false,
    });
    expect(fixture.app.clips.get()).toBe(list);
  });

  test('offline, syncs fail silently and keep every clip; back online, the merge goes on', async () => {
    const fixture = await syncFixture();
    const [stored] = await serviceClips(fixture.session!, ['on the service']);
    started(fixture);
    await fixture.idle();
    fixture.app.clips.apply((list) => [clip('local_offline'), ...list]);
    const online = await goOffline(fixture, await closedPortUrl());
    await fixture.timers.advance(POLL_PERIOD_MS * 3);
    await fixture.sync.syncNow({ withMessages: false });
    expect(ids(fixture.app.clips.get())).toEqual(['local_offline', stored!.id]);
    expect(fixture.app.frame.state.get()).toMatchObject({ toast: null, offline: { waiting: 1 } });
    await comeBack(fixture, online);
    expect(await fetchesDuring(fixture, POLL_PERIOD_MS)).toBe(1);
    expect(ids(fixture.app.clips.get())).toEqual([stored!.id, 'local_offline']);
    expect(fixture.app.frame.state.get().offline).toBeNull();
  });
});

test('a session that expires during a sync ends in the banner, keeps the collections, and later triggers do nothing', async () => {
  const fixture = await syncFixture();
  const session = fixture.session!;
  const stopAuth = await createAuth(fixture.app).start();
  try {
    const collections = [{ id: 'c', name: 'Kept' }];
    fixture.app.frame.state.update((state) => ({ ...state, collections }));
    // Another device spent the refresh token, and this token is 30 s from its expiry.
    await refreshSession(session);
    await saveStoredSession(session);
    setApiClock(() => ((session.expiresAt ?? 0) - 30) * 1000);
    await fixture.sync.syncNow({ withMessages: true });
    expect(fixture.app.session.get()).toBeNull();
    expect(fixture.app.frame.state.get()).toMatchObject({ sessionExpired: true, collections });
    const before = await clipFetches();
    await fixture.sync.syncNow({ withMessages: true });
    expect(await clipFetches()).toBe(before);
  } finally {
    stopAuth();
  }
});

describe('pin and trash', () => {
  test('a pin changes here at once and then on the service, without moving the clip', async () => {
    const fixture = await syncFixture();
    await serviceClips(fixture.session!, ['first', 'second']);
    await fixture.sync.syncNow({ withMessages: false });
    const [top, below] = fixture.app.clips.get();
    const pinning = fixture.sync.togglePin(below!);
    expect(ids(fixture.app.clips.get())).toEqual([top!.id, below!.id]);
    expect(fixture.app.clips.get()[1]?.is_pinned).toBe(true);
    await pinning;
    expect(fixture.app.frame.state.get().toast).toBe('Pinned clip');
    await fixture.sync.syncNow({ withMessages: false });
    expect(fixture.app.clips.get().find((c) => c.id === below!.id)?.is_pinned).toBe(true);
    await fixture.sync.togglePin(fixture.app.clips.get().find((c) => c.id === below!.id)!);
    expect(fixture.app.frame.state.get().toast).toBe('Unpinned clip');
  });

  test('a local clip’s pin and trash stay on the device and send nothing', async () => {
    const fixture = await syncFixture();
    const local = clip('local_1');
    fixture.app.clips.apply(() => [local]);
    const before = await requestCount('/api/clips/local_1');
    await fixture.sync.togglePin(local);
    expect(fixture.app.frame.state.get().toast).toBe('Pinned clip');
    await fixture.sync.trashClip(fixture.app.clips.get()[0]!);
    expect(fixture.app.frame.state.get().toast).toBe('Moved clip to Trash');
    expect(fixture.app.clips.get()).toEqual([]);
    expect(await requestCount('/api/clips/local_1')).toBe(before);
  });

  test('a trashed clip stays away from syncs for 15 s, then a sync that still finds it brings it back', async () => {
    const fixture = await syncFixture();
    const [kept, refused] = await serviceClips(fixture.session!, ['kept', 'refused']);
    await fixture.sync.syncNow({ withMessages: false });
    await injectFault({
      method: 'DELETE',
      path: `/api/clips/${refused!.id}`,
      status: 500,
      count: 1,
    });
    await fixture.sync.trashClip(refused!);
    expect(fixture.app.frame.state.get().toast).toBe(
      'Moved clip to Trash on this device only (service refused the change)',
    );
    await fixture.sync.syncNow({ withMessages: false });
    expect(ids(fixture.app.clips.get())).toEqual([kept!.id]);
    await fixture.timers.advance(RECENTLY_DELETED_MS);
    await fixture.sync.syncNow({ withMessages: false });
    expect(ids(fixture.app.clips.get()).sort()).toEqual([kept!.id, refused!.id].sort());

    await fixture.sync.trashClip(kept!);
    expect(fixture.app.frame.state.get().toast).toBe('Moved clip to Trash');
    await fixture.timers.advance(RECENTLY_DELETED_MS);
    await fixture.sync.syncNow({ withMessages: false });
    expect(ids(fixture.app.clips.get())).toEqual([refused!.id]);
  });

  test('"Undo" in the trash toast puts the clip back in its place, here and on the service', async () => {
    const fixture = await syncFixture();
    await serviceClips(fixture.session!, ['oldest', 'middle', 'newest']);
    await fixture.sync.syncNow({ withMessages: false });
    const before = ids(fixture.app.clips.get());
    const middle = fixture.app.clips.get()[1]!;
    await fixture.sync.trashClip(middle);
    expect(ids(fixture.app.clips.get())).not.toContain(middle.id);
    fixture.app.frame.state.get().toastAction!.run();
    expect(ids(fixture.app.clips.get())).toEqual(before);
    await waitFor('the restore', () => fixture.app.frame.state.get().toast === 'Restored clip');
    // Held back from syncs no longer, and out of the service's trash: a sync keeps it.
    await fixture.sync.syncNow({ withMessages: false });
    expect(ids(fixture.app.clips.get())).toEqual(before);
  });

  test('"Undo" of a local clip needs no request and keeps its pin for the upload', async () => {
    const fixture = await syncFixture();
    const local = clip('local_2', { is_pinned: true });
    fixture.app.clips.apply(() => [clip('local_1'), local]);
    const requests = await requestCount('/api/clips/local_2');
    await fixture.sync.trashClip(local);
    fixture.app.frame.state.get().toastAction!.run();
    await waitFor('the restore', () => fixture.app.frame.state.get().toast === 'Restored clip');
    expect(ids(fixture.app.clips.get())).toEqual(['local_1', 'local_2']);
    expect(fixture.app.localPins.holds(local.content_hash)).toBe(true);
    expect(await requestCount('/api/clips/local_2')).toBe(requests);
    // Past its 5 s the toast and its action are gone.
    await fixture.sync.trashClip(fixture.app.clips.get()[0]!);
    await fixture.timers.advance(ACTION_TOAST_MS);
    expect(fixture.app.frame.state.get()).toMatchObject({ toast: null, toastAction: null });
  });

  test('pin and trash that do not reach the service say so', async () => {
    const fixture = await syncFixture();
    const [stored] = await serviceClips(fixture.session!, ['unreachable']);
    await fixture.sync.syncNow({ withMessages: false });
    await injectFault({ method: 'PATCH', path: `/api/clips/${stored!.id}`, status: 503, count: 1 });
    await fixture.sync.togglePin(stored!);
    expect(fixture.app.frame.state.get().toast).toBe(
      'Pinned clip on this device only (service refused the change)',
    );
    await goOffline(fixture, await closedPortUrl());
    await fixture.sync.togglePin(fixture.app.clips.get()[0]!);
    expect(fixture.app.frame.state.get().toast).toBe(
      'Unpinned clip on this device only (service unreachable)',
    );
    await fixture.sync.trashClip(fixture.app.clips.get()[0]!);
    expect(fixture.app.frame.state.get().toast).toBe(
      'Moved clip to Trash on this device only (service unreachable)',
    );
    expect(fixture.app.clips.get()).toEqual([]);
  });
});

describe('dashboard', () => {
  test('opens the session’s service, else the configured one', async () => {
    const fixture = await syncFixture();
    await fixture.sync.openDashboard();
    fixture.app.session.update(() => null);
    fixture.app.config.change({ serverUrl: 'dash.example/' });
    await fixture.sync.openDashboard();
    fixture.host.failures.set('open_url', 'URL scheme is not allowed');
    await fixture.sync.openDashboard();
    expect(fixture.host.calls.map((call) => call.args[0])).toEqual([
      `${fixture.session!.serverUrl}/dashboard`,
      'https://dash.example/dashboard',
      'https://dash.example/dashboard',
    ]);
    expect(fixture.app.frame.state.get().toast).toBe('URL scheme is not allowed');
  });
});
