// What the sync area works on: the app's stores and host, as the composition root hands them over.
import type { ClipListStore, LocalPins, RecentlyDeleted } from '../capture';
import type { FrameArea } from '../frame';
import type { HostPort } from '../host';
import type { Store, Timers } from '../state';
import type { ConfigStore, StoredSession } from '../storage';
import type { Reach } from './reach';

export interface SyncContext {
  deps: { host: HostPort; timers: Timers };
  config: ConfigStore;
  session: Store<StoredSession | null>;
  clips: ClipListStore;
  recentlyDeleted: RecentlyDeleted;
  localPins: LocalPins;
  reach: Reach;
  frame: FrameArea;
}

// The callback API calls receive: a refreshed session becomes the current one, unless the user
// signed out (or another account signed in) while the refresh was under way.
export function keepRefreshed(session: Store<StoredSession | null>): (next: StoredSession) => void {
  return (next) =>
    session.update((current) => (current && current.user?.id === next.user?.id ? next : current));
}
