// Keeps the clip list's pictures in the host's store: a picture a clip carries (from the web
// service, or in a list stored by an earlier version) is handed to the host and the clip refers
// to it from then on; whenever the set of referenced pictures changes, the host is told, drops
// what no clip refers to, and names the pictures it removed over its cap, whose clips then go.
import type { ClipList, ClipListStore } from '../capture';
import type { HostPort } from '../host';
import { isImageFingerprint, type ClipMetadata, type ClipUploadItem } from '../records';
import {
  createStore,
  failureMessage,
  timerSlot,
  type Dispose,
  type Store,
  type Timers,
} from '../state';
import {
  adoptStoredImages,
  imagePayloadOf,
  referencedImages,
  storedImageOf,
  type ReferencedImages,
  withoutImagePayload,
  withStoredImage,
} from './refs';

// Changes that come together (a sync, a burst of copies) are told to the host once.
export const RETAIN_DELAY_MS = 300;

export type ImageHost = Pick<
  HostPort,
  'isInsideHost' | 'storeImage' | 'getImageUpload' | 'retainImages'
>;

export interface ImageStoreStats {
  count: number;
  bytes: number;
}

export interface ImageKeeper {
  // For the clip list: clips carrying a picture the list already held by reference refer to it.
  admit(before: ClipList, next: ClipList): ClipList;
  // The store's count and size as the host last told them; null until then and in a browser.
  stats: Store<ImageStoreStats | null>;
  // Starts keeping the list's pictures in the host (nothing in a browser). The disposer stops it.
  start(clips: ClipListStore): Dispose;
  // The upload item carrying the picture the web service gets (made by the host) in place of the
  // reference; without it when the host cannot make one.
  uploadItem(item: ClipUploadItem): Promise<ClipUploadItem>;
}

function uploadMetadata(metadata: ClipMetadata): ClipMetadata {
  const rest = { ...metadata };
  delete rest.imageFingerprint;
  delete rest.imageBase64;
  delete rest.thumbnailBase64;
  return rest;
}

function sameImages(a: ReferencedImages | null, b: ReferencedImages): boolean {
  const same = (x: string[], y: string[]) => x.length === y.length && x.every((v, i) => v === y[i]);
  return a !== null && same(a.fingerprints, b.fingerprints) && same(a.pinned, b.pinned);
}

export function createImageKeeper(host: ImageHost, timers: Timers): ImageKeeper {
  const stats = createStore<ImageStoreStats | null>(null);

  function start(clips: ClipListStore): Dispose {
    if (!host.isInsideHost()) return () => undefined;
    let stopped = false;
    // Pictures handed to the host in this session, stored or not: each is tried once.
    const tried = new Set<string>();
    let queue: Promise<void> = Promise.resolve();
    const retainTimer = timerSlot(timers);
    let told: ReferencedImages | null = null;
    let retaining = false;

    const settle = (picture: string, change: Parameters<typeof withStoredImage>[1] | null) =>
      clips.apply((list) => {
        let changed = false;
        const next = list.map((clip) => {
          if (imagePayloadOf(clip) !== picture) return clip;
          changed = true;
          return change ? withStoredImage(clip, change) : withoutImagePayload(clip);
        });
        return changed ? next : list;
      });

    async function store(picture: string): Promise<void> {
      if (stopped) return;
      try {
        const stored = await host.storeImage(picture);
        if (!stopped) settle(picture, stored);
      } catch (failure: unknown) {
        // A picture that is no image is dropped; one the host could not store now waits for the
        // next start.
        if (!stopped && failureMessage(failure).startsWith('Invalid image')) settle(picture, null);
      }
    }

    function storeCarried(list: ClipList): void {
      for (const clip of list) {
        const picture = imagePayloadOf(clip);
        if (!picture || tried.has(picture)) continue;
        tried.add(picture);
        queue = queue.then(() => store(picture));
      }
    }

    async function retain(): Promise<void> {
      if (retaining) return;
      retaining = true;
      const referenced = referencedImages(clips.get());
      // A failure is not retried until the set changes again.
      told = referenced;
      try {
        const answer = await host.retainImages(referenced.fingerprints, referenced.pinned);
        if (stopped) return;
        stats.update(() => ({ count: answer.count, bytes: answer.bytes }));
        const evicted = new Set(answer.evicted);
        if (evicted.size > 0) {
          clips.apply((list) => {
            const kept = list.filter((clip) => !evicted.has(storedImageOf(clip) ?? ''));
            return kept.length === list.length ? list : kept;
          });
        }
      } catch {
        // The next change tells the host again.
      } finally {
        retaining = false;
      }
      if (!stopped) scheduleRetain(clips.get());
    }

    function scheduleRetain(list: ClipList): void {
      if (sameImages(told, referencedImages(list))) return;
      if (!retainTimer.pending) retainTimer.start(RETAIN_DELAY_MS, () => void retain());
    }

    const onChange = (list: ClipList) => {
      storeCarried(list);
      scheduleRetain(list);
    };
    const unsubscribe = clips.subscribe(onChange);
    onChange(clips.get());
    return () => {
      stopped = true;
      retainTimer.cancel();
      unsubscribe();
    };
  }

  return {
    admit: adoptStoredImages,
    stats,
    start,
    async uploadItem(item) {
      const metadata = item.metadata;
      if (!metadata) return item;
      const fingerprint = metadata.imageFingerprint;
      if (!isImageFingerprint(fingerprint)) {
        return 'imageFingerprint' in metadata
          ? { ...item, metadata: uploadMetadata(metadata) }
          : item;
      }
      try {
        const upload = await host.getImageUpload(fingerprint);
        const carried: ClipMetadata = {
          ...uploadMetadata(metadata),
          imageBase64: upload.imageBase64,
          width: upload.width,
          height: upload.height,
        };
        if (upload.thumbnailBase64) carried.thumbnailBase64 = upload.thumbnailBase64;
        return { ...item, metadata: carried };
      } catch {
        return { ...item, metadata: uploadMetadata(metadata) };
      }
    },
  };
}
