// Sync in the composed page, against the stand-in service with an injected clock: what was copied
// signed out goes up at once after a sign-in, and copies made while the service is down stay here
// and go up once it is back.
import { afterEach, beforeEach, expect, test } from 'vitest';
import { fetchClips } from '../api';
import { createApp, startApp, type App } from '../app';
import { isLocalClip } from '../capture';
import { replaceSessionKeySource, saveStoredSession, sessionStorageState } from '../storage';
import {
  fakeHost,
  textPayload,
  installFreshStores,
  manualTimers,
  requestCount,
  signUp,
  startHttpFixture,
  waitFor,
  type FakeHost,
  type ManualTimers,
} from '../test-support';
import { SYNC_AFTER_SIGN_IN_MS } from '../auth';
import { POLL_PERIOD_MS } from '.';

let host: FakeHost;
let timers: ManualTimers;
let app: App;
let stop: () => void;
const toasts: string[] = [];

const localLeft = () => app.clips.get().filter(isLocalClip).length;
const idle = () => waitFor('the sync to end', () => !app.frame.state.get().syncing);
const uploads = () => requestCount('/api/clips/sync');

beforeEach(async () => {
  installFreshStores();
  host = fakeHost();
  timers = manualTimers();
  app = createApp({ host, timers });
  toasts.length = 0;
  const showToast = app.frame.showToast;
  app.frame.showToast = (text) => {
    toasts.push(text);
    showToast(text);
  };
  stop = await startApp(app);
});

afterEach(() => stop());

async function signInWithBrowser(): Promise<Awaited<ReturnType<typeof signUp>>> {
  const session = await signUp();
  await saveStoredSession(null);
  // The app takes a browser sign-in only from the service it is configured for.
  app.config.change({ serverUrl: session.serverUrl });
  host.emit('desktop-oauth-callback', {
    access_token: session.accessToken,
    refresh_token: session.refreshToken,
    expires_at: session.expiresAt,
    serverUrl: session.serverUrl,
    user: session.user,
  });
  await waitFor('the sign-in', () => app.session.get());
  return session;
}

test('clips copied signed out go up at once after a sign-in, 20 a request, in copy order throughout, a pin kept', async () => {
  for (let i = 0; i < 45; i += 1) {
    host.emit('clipboard-changed', textPayload(`signed out ${i}`));
    await timers.advance(1);
  }
  await waitFor('45 clips', () => app.clips.get().length === 45);
  const pinned = app.clips.get().find((clip) => clip.content === 'signed out 40')!;
  await app.sync.togglePin(pinned);
  // Every state the list goes through: the unpinned clips newest first, the pin at its place or on top.
  const orders: number[][] = [];
  const pins: number[] = [];
  const stopWatching = app.clips.subscribe((list) => {
    orders.push(list.filter((c) => !c.is_pinned).map((c) => Number(c.content.split(' ')[2])));
    pins.push(list.filter((c) => c.is_pinned).length);
  });
  const before = await uploads();
  const session = await signInWithBrowser();
  await timers.advance(SYNC_AFTER_SIGN_IN_MS);
  await idle();
  stopWatching();

  expect(localLeft()).toBe(0);
  expect((await uploads()) - before).toBe(3);
  const newestFirst = (order: number[]) => order.every((n, i) => i === 0 || order[i - 1]! > n);
  expect(orders.filter((order) => !newestFirst(order))).toEqual([]);
  expect(new Set(pins)).toEqual(new Set([1]));
  const list = app.clips.get();
  expect(list.map((clip) => clip.content)).toEqual([
    'signed out 40',
    ...Array.from({ length: 45 }, (_, i) => `signed out ${44 - i}`).filter(
      (c) => c !== 'signed out 40',
    ),
  ]);
  const stored = await fetchClips(session);
  expect(stored).toHaveLength(45);
  expect(stored.filter((clip) => clip.is_pinned).map((clip) => clip.content)).toEqual([
    'signed out 40',
  ]);
});

test('a credential store that never answers holds up neither the sign-in nor its sync', async () => {
  replaceSessionKeySource(() => new Promise(() => {}));
  host.emit('clipboard-changed', textPayload('copied before the sign-in'));
  const fetches = await requestCount('/api/clips');
  await signInWithBrowser();
  await timers.advance(SYNC_AFTER_SIGN_IN_MS);
  await idle();
  expect((await requestCount('/api/clips')) - fetches).toBe(1);
  expect(localLeft()).toBe(0);
  expect(sessionStorageState()).toBe('sealing');
});

test('"picker-shown" starts a silent sync; with the header’s sync at the same moment, one runs', async () => {
  await signInWithBrowser();
  await timers.advance(SYNC_AFTER_SIGN_IN_MS);
  await idle();
  const fetches = () => requestCount('/api/clips');
  const before = await fetches();
  host.emit('picker-shown');
  await app.sync.syncNow({ withMessages: true });
  expect((await fetches()) - before).toBe(1);
  // The header's caller shared the silent sync: no message.
  expect(toasts.filter((text) => text.startsWith('Synced'))).toEqual([]);
  host.emit('picker-shown');
  await idle();
  expect((await fetches()) - before).toBe(2);
});

test('with the service down, copies stay here and silent syncs say nothing; back up, nothing is lost', async () => {
  const session = await signInWithBrowser();
  await timers.advance(SYNC_AFTER_SIGN_IN_MS);
  await idle();
  const closed = await startHttpFixture({});
  await closed.close();
  const down = { ...session, serverUrl: closed.url };
  await saveStoredSession(down);
  app.session.update(() => down);

  host.emit('clipboard-changed', textPayload('copied while the service is down'));
  await waitFor('the upload to fail', () => toasts.some((t) => t.startsWith('Saved locally (')));
  toasts.length = 0;
  await timers.advance(POLL_PERIOD_MS * 3);
  await idle();
  expect(toasts).toEqual([]);
  expect(localLeft()).toBe(1);

  await saveStoredSession(session);
  app.session.update(() => session);
  await timers.advance(POLL_PERIOD_MS);
  await idle();
  expect(localLeft()).toBe(0);
  const stored = await fetchClips(session);
  expect(stored.map((clip) => clip.content)).toEqual(['copied while the service is down']);
  expect(app.clips.get().map((clip) => clip.id)).toEqual(stored.map((clip) => clip.id));
});
