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

  test.each([
    {
      name: 'every clip with its content hash goes; a pin on any of them stays, on top',
      list: [
        clip('a', { content_hash: 'h1', is_pinned: true }),
        clip('b'),
        clip('c', { content_hash: 'h1' }),
      ],
      captured: 'h1',
      after: [
        ['new', true],
        ['b', false],
      ],
    },
    {
      name: 'a new content goes below the pinned clips at the top, above the rest',
      list: [clip('p', { is_pinned: true }), clip('b'), clip('q', { is_pinned: true })],
      captured: 'h-new',
      after: [
        ['p', true],
        ['new', false],
        ['b', false],
        ['q', true],
      ],
    },
    {
      name: 'a list of pinned clips only gets the new one at the end',
      list: [clip('p', { is_pinned: true })],
      captured: 'h-new',
      after: [
        ['p', true],
        ['new', false],
      ],
    },
  ])('a capture: $name', ({ list, captured, after }) => {
    const next = putCapturedOnTop(list, clip('new', { content_hash: captured }));
    expect(next.map((c) => [c.id, c.is_pinned])).toEqual(after);
  });

  test('pinning keeps the place', () => {
    const list = [clip('a'), clip('b')];
    expect(setPinned(list, 'b', true).map((c) => [c.id, c.is_pinned])).toEqual([
      ['a', false],
      ['b', true],
    ]);
  });

  test('the cap counts unpinned clips; over it the confirmed clips go before those only here', () => {
    const written: ClipList[] = [];
    const store = createClipListStore([], (clips) => written.push(clips));
    const pinned = clip('s_pinned_oldest', { is_pinned: true });
    const service = Array.from({ length: CLIP_LIST_CAP - 2 }, (_, i) => clip(`s${i}`));
    const locals = [clip('local_old_1'), clip('local_old_2'), clip('local_old_3')];
    store.apply(() => [...service, pinned, ...locals]);
    const list = store.get();
    expect(list.filter((c) => !c.is_pinned)).toHaveLength(CLIP_LIST_CAP);
    expect(list.map((c) => c.id).slice(-5)).toEqual([
      `s${CLIP_LIST_CAP - 4}`,
      's_pinned_oldest',
      'local_old_1',
      'local_old_2',
      'local_old_3',
    ]);
    // With nothing confirmed left to drop, the oldest local clips go.
    store.apply(() => Array.from({ length: CLIP_LIST_CAP + 2 }, (_, i) => clip(`local_${i}`)));
    expect(store.get().at(-1)!.id).toBe(`local_${CLIP_LIST_CAP - 1}`);
    expect(written.at(-1)).toBe(store.get());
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

  test('a held clip stays until its deletion ends, then 15 s; an import lets its content go at once', async () => {
    const timers = manualTimers();
    const deleted = createRecentlyDeleted(timers);
    const ended = deleted.hold({ id: 'a', content_hash: 'h' });
    const other = deleted.hold({ id: 'b', content_hash: 'k' });
    await timers.advance(RECENTLY_DELETED_MS * 4);
    expect(deleted.holds({ id: 'a' })).toBe(true);
    ended();
    await timers.advance(RECENTLY_DELETED_MS - 1);
    expect(deleted.holds({ content_hash: 'h' })).toBe(true);
    await timers.advance(1);
    expect(deleted.holds({ id: 'a', content_hash: 'h' })).toBe(false);

    deleted.letGoOf(new Set(['k']));
    expect(deleted.holds({ id: 'b', content_hash: 'k' })).toBe(false);
    // Letting go frees its 15 s too: ending the deletion later changes nothing.
    other();
    expect(timers.pending).toBe(0);
  });
});
