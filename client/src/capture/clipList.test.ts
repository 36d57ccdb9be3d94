// The clip-list store and the recently-deleted sets: cap, persistence, changes applied to the current list, expiry.
import { describe, expect, test } from 'vitest';
import { manualTimers } from '../test-support';
import { clip } from '../test-support/clips';
import {
  CLIP_LIST_CAP,
  createClipListStore,
  createRecentlyDeleted,
  putCapturedOnTop,
  RECENTLY_DELETED_MS,
  removeById,
  setPinned,
  type ClipList,
} from '.';

describe('clip list store', () => {
  test('every change is capped at 250 and written whole; a change giving the same list writes nothing', () => {
    const written: ClipList[] = [];
    const store = createClipListStore([], (clips) => written.push(clips));
    const many = Array.from({ length: CLIP_LIST_CAP + 5 }, (_, i) => clip(`c${i}`));
    store.apply(() => many);
    expect(store.get()).toHaveLength(CLIP_LIST_CAP);
    expect(written.at(-1)).toBe(store.get());
    store.apply((current) => removeById(current, 'not-there'));
    expect(written).toHaveLength(1);
  });

  test('a capture replaces every clip with its content hash; pinning keeps the place', () => {
    const list = [
      clip('a', { content_hash: 'h1', is_pinned: true }),
      clip('b', { content_hash: 'h2' }),
      clip('c', { content_hash: 'h1' }),
    ];
    const captured = putCapturedOnTop(list, clip('new', { content_hash: 'h1' }));
    expect(captured.map((c) => c.id)).toEqual(['new', 'b']);
    expect(setPinned(captured, 'b', true).map((c) => [c.id, c.is_pinned])).toEqual([
      ['new', false],
      ['b', true],
    ]);
  });
});

describe('recently deleted', () => {
  test('holds id and hash for 15 s from each trashing', async () => {
    const timers = manualTimers();
    const deleted = createRecentlyDeleted(timers);
    deleted.add({ id: 'a', content_hash: 'h' });
    await timers.advance(RECENTLY_DELETED_MS / 2);
    deleted.add({ id: 'b', content_hash: 'h' });
    expect(deleted.holds({ id: 'x', content_hash: 'h' })).toBe(true);
    await timers.advance(RECENTLY_DELETED_MS / 2);
    expect(deleted.holds({ id: 'a' })).toBe(false);
    // The second trashing of the same content still holds its hash.
    expect(deleted.holds({ content_hash: 'h' })).toBe(true);
    await timers.advance(RECENTLY_DELETED_MS / 2);
    expect(deleted.holds({ id: 'b', content_hash: 'h' })).toBe(false);
    expect(deleted.holds({ id: 'c', content_hash: '' })).toBe(false);
  });
});
