// The composition root: builds every area's store and actions from the injected host and clock.
import { setApiClock } from '../api';
import { createClipListStore, createRecentlyDeleted, type ClipListStore } from '../capture';
import type { PendingSecret, RecentlyDeleted } from '../capture';
import { createFrame, type FrameArea } from '../frame';
import type { HostPort } from '../host';
import { createDisposers, createStore, type Disposers, type Store, type Timers } from '../state';
import {
  createConfigStore,
  loadLocalClips,
  type ConfigStore,
  type StoredSession,
} from '../storage';

export interface AppDeps {
  host: HostPort;
  timers: Timers;
}

export interface App {
  deps: AppDeps;
  config: ConfigStore;
  // The signed-in session, or null; read from storage by startApp.
  session: Store<StoredSession | null>;
  clips: ClipListStore;
  recentlyDeleted: RecentlyDeleted;
  pendingSecret: Store<PendingSecret | null>;
  frame: FrameArea;
  // Everything startApp subscribed or started; the page's close ends them all.
  disposers: Disposers;
}

// Reads the settings and the clip list from storage; nothing is subscribed or started yet.
export function createApp(deps: AppDeps): App {
  setApiClock(deps.timers.now);
  const disposers = createDisposers();
  const frame = createFrame(deps.timers);
  const recentlyDeleted = createRecentlyDeleted(deps.timers);
  disposers.add(frame.dispose);
  disposers.add(recentlyDeleted.clear);
  return {
    deps,
    config: createConfigStore(),
    session: createStore<StoredSession | null>(null),
    clips: createClipListStore(loadLocalClips()),
    recentlyDeleted,
    pendingSecret: createStore<PendingSecret | null>(null),
    frame,
    disposers,
  };
}
