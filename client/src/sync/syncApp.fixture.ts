// A page's stores with the sync area on a fake host and a manual clock, signed in to the stand-in
// service (or not), with the real realtime client over the ws package.
import { randomBytes } from 'node:crypto';
import type { WebSocketLikeConstructor } from '@supabase/realtime-js';
import WebSocket from 'ws';
import { syncClips } from '../api';
import { createApp, type App } from '../app';
import type { Clip, ClipUploadItem } from '../records';
import { saveStoredSession, type StoredSession } from '../storage';
import {
  fakeHost,
  installFreshStores,
  manualTimers,
  requestCount,
  signUp,
  waitFor,
  type FakeHost,
  type ManualTimers,
} from '../test-support';
import { createSync, type SyncArea, type UploadPending } from '.';

export interface SyncFixture {
  app: App;
  host: FakeHost;
  timers: ManualTimers;
  sync: SyncArea;
  session: StoredSession | null;
  // Runs the window-focus handler the sync area installed.
  focus(): void;
  // Waits until no full sync runs.
  idle(): Promise<void>;
}

// The sockets the realtime clients opened, so a test can drop them as a lost network would.
const sockets = new Set<WebSocket>();

class RecordedWebSocket extends WebSocket {
  constructor(...args: ConstructorParameters<typeof WebSocket>) {
    super(...args);
    sockets.add(this);
    this.once('close', () => sockets.delete(this));
  }
}

export const wsTransport = RecordedWebSocket as unknown as WebSocketLikeConstructor;

// Closes every realtime socket open now; the clients reconnect on their own.
export function dropRealtimeSockets(): void {
  for (const socket of sockets) socket.terminate();
}

export async function syncFixture(
  options: { signedIn?: boolean; uploadPending?: UploadPending } = {},
): Promise<SyncFixture> {
  installFreshStores();
  const host = fakeHost();
  const timers = manualTimers();
  const app = createApp({ host, timers });
  const session = options.signedIn === false ? null : await signUp();
  app.session.update(() => session);
  let onFocus = () => {};
  const sync = createSync(app, {
    uploadPending: options.uploadPending,
    realtime: { transport: wsTransport },
    watchFocus: (handler) => {
      onFocus = handler;
      return () => {
        onFocus = () => {};
      };
    },
  });
  return {
    app,
    host,
    timers,
    sync,
    session,
    focus: () => onFocus(),
    idle: () => waitFor('the sync to end', () => !app.frame.state.get().syncing).then(() => {}),
  };
}

export function uploadItem(content: string): ClipUploadItem {
  return {
    content,
    content_hash: randomBytes(32).toString('hex'),
    source_domain: 'desktop:linux',
    copied_at: new Date().toISOString(),
    clip_type: 'text',
    metadata: null,
    collection_id: null,
    tags: ['desktop'],
  };
}

// Stores the contents as clips of the account, as another device would; answers them as stored.
export async function serviceClips(session: StoredSession, contents: string[]): Promise<Clip[]> {
  const stored: Clip[] = [];
  for (let at = 0; at < contents.length; at += 20) {
    const outcome = await syncClips(session, contents.slice(at, at + 20).map(uploadItem));
    if (!outcome.ok) throw new Error(outcome.error);
    stored.push(...outcome.clips);
  }
  return stored;
}

export const clipFetches = () => requestCount('/api/clips');

// A session that reaches nothing: storage holds it too, since requests take the stored session.
export async function goOffline(fixture: SyncFixture, closedUrl: string): Promise<StoredSession> {
  const online = fixture.app.session.get();
  if (!online) throw new Error('not signed in');
  const offline = { ...online, serverUrl: closedUrl };
  await saveStoredSession(offline);
  fixture.app.session.update(() => offline);
  return online;
}

export async function comeBack(fixture: SyncFixture, online: StoredSession): Promise<void> {
  await saveStoredSession(online);
  fixture.app.session.update(() => online);
}
