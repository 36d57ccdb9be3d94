// Whether the service can be reached, as the last sync or upload found it, and how many clips wait
// for it meanwhile: the title bar's pill and the footer say so until a request gets through.
import {
  isPendingUpload,
  type ClipList,
  type ClipListStore,
  type RecentlyDeleted,
} from '../capture';
import type { FrameArea } from '../frame';
import { patch, type Dispose, type Store } from '../state';
import type { StoredSession } from '../storage';

export interface Reach {
  // A request got no answer (or the service answered that it is down).
  unreachable(): void;
  // A request was answered.
  reached(): void;
  // Whether the last request found the service unreachable.
  offline(): boolean;
  dispose: Dispose;
}

// Signing out ends the offline state: nothing is sent then.
export function createReach(
  frame: Pick<FrameArea, 'state'>,
  clips: Pick<ClipListStore, 'get' | 'subscribe'>,
  recentlyDeleted: Pick<RecentlyDeleted, 'holds'>,
  session: Pick<Store<StoredSession | null>, 'subscribe'>,
): Reach {
  let stopCounting: Dispose | null = null;
  const waiting = (list: ClipList) =>
    list.filter((clip) => isPendingUpload(clip, recentlyDeleted.holds)).length;
  const show = (list: ClipList) => {
    const count = waiting(list);
    if (frame.state.get().offline?.waiting !== count)
      patch(frame.state, { offline: { waiting: count } });
  };
  const reached = () => {
    stopCounting?.();
    stopCounting = null;
    if (frame.state.get().offline) patch(frame.state, { offline: null });
  };
  const stopFollowing = session.subscribe((current) => {
    if (!current) reached();
  });
  return {
    unreachable() {
      show(clips.get());
      stopCounting ??= clips.subscribe(show);
    },
    reached,
    offline: () => stopCounting !== null,
    dispose() {
      stopFollowing();
      reached();
    },
  };
}
