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
  // Called as a request goes out; its answer is told with the ticket. An answer told after one of
  // a later request counts for nothing: a request that took long to fail says nothing about a
  // service that has answered since.
  begin(): number;
  // The request got no answer (or the service answered that it is down).
  unreachable(ticket: number): void;
  // The request was answered.
  reached(ticket: number): void;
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
  let issued = 0;
  let latest = 0;
  const current = (ticket: number) => {
    if (ticket < latest) return false;
    latest = ticket;
    return true;
  };
  const waiting = (list: ClipList) =>
    list.filter((clip) => isPendingUpload(clip, recentlyDeleted.holds)).length;
  const show = (list: ClipList) => {
    const count = waiting(list);
    if (frame.state.get().offline?.waiting !== count)
      patch(frame.state, { offline: { waiting: count } });
  };
  const online = () => {
    stopCounting?.();
    stopCounting = null;
    if (frame.state.get().offline) patch(frame.state, { offline: null });
  };
  const stopFollowing = session.subscribe((signedIn) => {
    if (!signedIn) online();
  });
  return {
    begin: () => (issued += 1),
    unreachable(ticket) {
      if (!current(ticket)) return;
      show(clips.get());
      stopCounting ??= clips.subscribe(show);
    },
    reached(ticket) {
      if (current(ticket)) online();
    },
    offline: () => stopCounting !== null,
    dispose() {
      stopFollowing();
      online();
    },
  };
}
