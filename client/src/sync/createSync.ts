// The sync area: full syncs and their triggers, the realtime subscription, pin, trash, dashboard.
import type { Dispose } from '../state';
import { openDashboard, togglePin, trashClip } from './clipActions';
import type { SyncContext } from './context';
import { createFullSync, type UploadPending } from './fullSync';
import { startRealtime, type RealtimeOptions } from './realtime';
import { startTicker } from './ticker';
import type { SyncActions } from '../contracts';

export interface SyncOptions {
  // The capture pipeline's upload queue, run first by every full sync.
  uploadPending?: UploadPending;
  realtime?: RealtimeOptions;
  // Calls `onFocus` whenever the window gains the focus; the page's own focus event by default.
  watchFocus?: (onFocus: () => void) => Dispose;
}

export interface SyncArea extends SyncActions {
  // Starts the silent sync of the page's start, the ticker, the focus watch and the realtime
  // subscription; the answer ends them all.
  start(): Dispose;
  // Whether the realtime channel reports itself subscribed (false before start and after it ends).
  live(): boolean;
}

// Outside a page (the tests in Node) there is no window to gain the focus.
function watchWindowFocus(onFocus: () => void): Dispose {
  if (typeof window === 'undefined') return () => {};
  window.addEventListener('focus', onFocus);
  return () => window.removeEventListener('focus', onFocus);
}

export function createSync(context: SyncContext, options: SyncOptions = {}): SyncArea {
  const syncNow = createFullSync(context, options.uploadPending);
  const silently = () => void syncNow({ withMessages: false });
  let live = () => false;
  return {
    syncNow,
    togglePin: (clip) => togglePin(context, clip),
    trashClip: (clip) => trashClip(context, clip),
    openDashboard: () => openDashboard(context),
    live: () => live(),
    start() {
      silently();
      const realtime = startRealtime(context, { ...options.realtime, onJoined: silently });
      live = realtime.live;
      const ticker = startTicker(
        context.deps.timers,
        {
          signedIn: {
            get: () => context.session.get() !== null,
            subscribe: (listener) => context.session.subscribe((session) => listener(!!session)),
          },
          live: { get: realtime.live, subscribe: realtime.watchLive },
        },
        silently,
      );
      const stopFocus = (options.watchFocus ?? watchWindowFocus)(() => {
        ticker.markNow();
        silently();
      });
      return () => {
        stopFocus();
        ticker.dispose();
        realtime.dispose();
        live = () => false;
      };
    },
  };
}
