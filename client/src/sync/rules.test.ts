// The sync rules as tables: the full-sync merge, the live order, realtime changes, channel naming.
import { describe, expect, test } from 'vitest';
import { CLIP_LIST_CAP, createLocalPins } from '../capture';
import { clip, ids, trashedOf } from './clip.fixture';
import {
  applyRealtimeChange,
  mergeFullSync,
  SECRET_MASK,
  sortForLiveMerge,
  type RealtimeChange,
} from '.';
import { channelName, ownRowsFilter, realtimeSocketUrl } from './channel';
import { initialFrameState } from '../frame';
import type { Clip } from '../records';
import { createStore } from '../state';
import type { StoredSession } from '../storage';
import { createReach } from './reach';

describe('full sync merge', () => {
  const current = [
    clip('local_1'),
    clip('s_old'),
    clip('local_2', { content_hash: 'hash-s_b' }),
    clip('local_3'),
    clip('local_4'),
  ];
  const fetched = [clip('s_b'), clip('s_a'), clip('s_c')];

  test.each([
    {
      name: 'local clips first in their order, then the fetched ones as sent; stale service clips go',
      trashed: [],
      list: ['local_1', 'local_3', 'local_4', 's_b', 's_a', 's_c'],
      kept: 3,
    },
    {
      name: 'recently deleted ids and hashes are kept away, fetched or local',
      trashed: ['s_a', 'hash-s_c', 'local_3', 'hash-local_4'],
      list: ['local_1', 's_b'],
      kept: 1,
    },
    {
      name: 'a local clip whose service copy is trashed stays away with it',
      trashed: ['s_b'],
      list: ['local_1', 'local_2', 'local_3', 'local_4', 's_a', 's_c'],
      kept: 2,
    },
  ])('$name', ({ trashed, list, kept }) => {
    const merged = mergeFullSync(current, fetched, trashedOf(trashed));
    expect(ids(merged.list)).toEqual(list);
    expect(merged.kept).toHaveLength(kept);
  });

  test('service clips that reached the list during the fetch stay in front, once, unless trashed', () => {
    const during = [clip('s_new'), clip('s_b'), clip('s_gone'), clip('s_trashed')];
    const arrived = new Set(['s_new', 's_b', 's_trashed']);
    const merged = mergeFullSync([...during, ...current], fetched, trashedOf(['s_trashed']), {
      arrivedDuringFetch: (c) => arrived.has(c.id),
    });
    expect(ids(merged.list)).toEqual([
      's_new',
      'local_1',
      'local_3',
      'local_4',
      's_b',
      's_a',
      's_c',
    ]);
  });

  test('the merge keeps copy order: a backlog uploaded in batches lands in its place, pins on top', () => {
    const at = (day: number) => `2026-01-${String(day).padStart(2, '0')}T00:00:00.000Z`;
    const dated = (id: string, day: number, fields = {}) =>
      clip(id, { created_at: at(day), last_copied_at: at(day), ...fields });
    // The 2 newest copies went up in the first batch; the older ones wait for the next.
    const current = [
      dated('s_new_2', 20),
      dated('s_new_1', 19),
      dated('local_old_2', 12),
      dated('local_old_1', 11, { is_pinned: true }),
    ];
    const fetched = [dated('s_new_2', 20), dated('s_new_1', 19), dated('s_elsewhere', 15)];
    const merged = mergeFullSync(current, fetched, trashedOf([]));
    expect(ids(merged.list)).toEqual([
      'local_old_1',
      's_new_2',
      's_new_1',
      's_elsewhere',
      'local_old_2',
    ]);
  });

  test.each([
    {
      name: 'the fetched copy of a clip pinned here before its upload stays pinned',
      pinnedHere: ['hash-s_b'],
      pinned: ['s_b'],
    },
    {
      name: 'without a pin made here the service’s value holds',
      pinnedHere: [],
      pinned: [],
    },
  ])('$name', ({ pinnedHere, pinned }) => {
    const pins = createLocalPins([]);
    for (const hash of pinnedHere) pins.mark(hash, true);
    const merged = mergeFullSync([], fetched, trashedOf([]), { adopt: pins.carry });
    expect(ids(merged.list.filter((c) => c.is_pinned))).toEqual(pinned);
  });

  test('the merged list holds no more clips than were given; the store caps it at 250', () => {
    const locals = Array.from({ length: 200 }, (_, i) => clip(`local_${i}`));
    const service = Array.from({ length: 150 }, (_, i) => clip(`s${i}`));
    const merged = mergeFullSync(locals, service, trashedOf([]));
    expect(merged.list).toHaveLength(350);
    expect(ids(merged.list.slice(0, CLIP_LIST_CAP)).at(-1)).toBe('s49');
  });
});

describe('live merge order', () => {
  test('pinned first, then the later copy (else creation) first; equals keep their order', () => {
    const list = [
      clip('old', { last_copied_at: '2026-01-01T00:00:00Z' }),
      clip('tie-1', { last_copied_at: '2026-01-02T00:00:00Z' }),
      clip('pinned-old', { is_pinned: true, last_copied_at: '2025-01-01T00:00:00Z' }),
      clip('tie-2', { last_copied_at: '2026-01-02T00:00:00Z' }),
      clip('created', { last_copied_at: '', created_at: '2026-01-03T00:00:00Z' }),
      clip('garbled', { last_copied_at: 'yesterday', created_at: '' }),
      clip('offset', { last_copied_at: '2026-01-02T03:00:00+05:00' }),
    ];
    expect(ids(sortForLiveMerge(list))).toEqual([
      'pinned-old',
      'created',
      'tie-1',
      'tie-2',
      'offset',
      'old',
      'garbled',
    ]);
  });
});

describe('realtime changes', () => {
  const list = [
    clip('s_pinned', { is_pinned: true, last_copied_at: '2026-01-10T00:00:00Z' }),
    clip('local_1', { content_hash: 'h-new', last_copied_at: '2026-01-09T00:00:00Z' }),
    clip('s_1', { last_copied_at: '2026-01-08T00:00:00Z' }),
  ];
  const later = '2026-02-01T00:00:00Z';
  const earlier = '2026-01-01T00:00:00Z';

  test.each([
    {
      name: 'an insert goes on top of the unpinned clips',
      change: { eventType: 'INSERT', new: clip('s_new', { last_copied_at: later }) },
      after: ['s_pinned', 's_new', 'local_1', 's_1'],
    },
    {
      name: 'an insert with a local clip’s hash replaces it',
      change: { eventType: 'INSERT', new: clip('s_new', { content_hash: 'h-new' }) },
      after: ['s_pinned', 's_new', 's_1'],
    },
    {
      name: 'an insert matching one clip by id and another by hash leaves one row',
      change: {
        eventType: 'INSERT',
        new: clip('s_1', { content_hash: 'h-new', last_copied_at: later }),
      },
      after: ['s_pinned', 's_1'],
    },
    {
      name: 'an insert of a row the service already deleted is ignored',
      change: { eventType: 'INSERT', new: clip('s_new', { deleted_at: later }) },
      after: ['s_pinned', 'local_1', 's_1'],
    },
    {
      name: 'an insert of a clip trashed here in the last 15 s is ignored, by id or by hash',
      change: { eventType: 'INSERT', new: clip('s_gone', { content_hash: 'h-trashed' }) },
      trashed: ['h-trashed'],
      after: ['s_pinned', 'local_1', 's_1'],
    },
    {
      name: 'an update with deleted_at removes the clip',
      change: { eventType: 'UPDATE', new: clip('s_1', { deleted_at: later }) },
      after: ['s_pinned', 'local_1'],
    },
    {
      name: 'an update replaces by id only and sorts (here: unpinned)',
      change: {
        eventType: 'UPDATE',
        new: clip('s_pinned', { content_hash: 'h-new', last_copied_at: earlier }),
      },
      after: ['local_1', 's_1', 's_pinned'],
    },
    {
      name: 'an update of a clip not in the list adds it at the top',
      change: {
        eventType: 'UPDATE',
        new: clip('s_far', { is_pinned: true, last_copied_at: later }),
      },
      after: ['s_far', 's_pinned', 'local_1', 's_1'],
    },
    {
      name: 'an update of a recently trashed clip is ignored',
      change: { eventType: 'UPDATE', new: clip('s_far') },
      trashed: ['s_far'],
      after: ['s_pinned', 'local_1', 's_1'],
    },
    {
      name: 'a delete removes by id',
      change: { eventType: 'DELETE', old: { id: 's_1' } },
      after: ['s_pinned', 'local_1'],
    },
    {
      name: 'a delete without an id changes nothing',
      change: { eventType: 'DELETE', old: {} },
      after: ['s_pinned', 'local_1', 's_1'],
    },
  ] as { name: string; change: RealtimeChange; after: string[]; trashed?: string[] }[])(
    '$name',
    ({ change, after, trashed = [] }) => {
      expect(ids(applyRealtimeChange(list, change, trashedOf(trashed)))).toEqual(after);
    },
  );

  test('a secret arrives masked, by insert and by update', () => {
    const secret = clip('s_secret', { is_secret: true, content: 'enc:v2:00:11' });
    for (const eventType of ['INSERT', 'UPDATE'] as const) {
      const [first] = applyRealtimeChange([], { eventType, new: secret }, trashedOf([]));
      expect(first?.content).toBe(SECRET_MASK);
    }
    expect(SECRET_MASK).toBe('••••••••••••');
  });

  test('the service copy of a clip pinned here before its upload arrives pinned', () => {
    const pins = createLocalPins([clip('local_1', { content_hash: 'h-new', is_pinned: true })]);
    const echo = { eventType: 'INSERT', new: clip('s_new', { content_hash: 'h-new' }) } as const;
    const next = applyRealtimeChange(list, echo, trashedOf([]), pins.carry);
    expect(next.filter((c) => c.is_pinned).map((c) => c.id)).toEqual(['s_new', 's_pinned']);
    expect(pins.unsent(next).map((c) => c.id)).toEqual(['s_new']);
    pins.settle('h-new');
    expect(pins.unsent(next)).toEqual([]);
    expect(pins.carry(echo.new).is_pinned).toBe(false);
  });

  test('an insert into a full list keeps 250', () => {
    const full = Array.from({ length: CLIP_LIST_CAP }, (_, i) => clip(`s${i}`));
    const next = applyRealtimeChange(
      full,
      { eventType: 'INSERT', new: clip('s_new', { last_copied_at: later }) },
      trashedOf([]),
    );
    expect(next).toHaveLength(CLIP_LIST_CAP);
    expect(next[0]?.id).toBe('s_new');
  });
});

test('the service counts as reached or not by the answer of the latest request sent', () => {
  const frame = { state: createStore(initialFrameState()) };
  const clips = createStore<readonly Clip[]>([clip('local_1'), clip('s_1')]);
  const session = createStore<StoredSession | null>({} as StoredSession);
  const reach = createReach(frame, clips, { holds: () => false }, session);
  const [slow, quick] = [reach.begin(), reach.begin()];
  reach.unreachable(quick);
  expect(frame.state.get().offline).toEqual({ waiting: 1 });
  clips.update((list) => [clip('local_2'), ...list]);
  expect(frame.state.get().offline).toEqual({ waiting: 2 });
  reach.reached(reach.begin());
  // A failure of a request sent before the answered one changes nothing.
  reach.unreachable(slow);
  expect([frame.state.get().offline, reach.offline()]).toEqual([null, false]);
  // Signing out ends it.
  reach.unreachable(reach.begin());
  session.update(() => null);
  expect(frame.state.get().offline).toBeNull();
});

test('each subscription names a new channel, filtered to the user’s own rows', () => {
  expect(channelName('u1', 1768478400000)).toBe('desktop-clips-realtime-u1-1768478400000');
  expect(ownRowsFilter('u1')).toBe('user_id=eq.u1');
  expect(realtimeSocketUrl('https://rt.example/')).toBe('wss://rt.example/realtime/v1');
  expect(realtimeSocketUrl('http://127.0.0.1:4000')).toBe('ws://127.0.0.1:4000/realtime/v1');
});
