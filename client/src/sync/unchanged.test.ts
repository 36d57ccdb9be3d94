// A sync that brings nothing new keeps the page's own records, and its list, as they were.
import { authorizedRequest } from '../api';
import { describe, expect, test } from 'vitest';
import { clip } from './clip.fixture';
import { serviceClips, syncFixture } from './syncApp.fixture';
import { keepUnchanged } from './unchanged';

describe('keepUnchanged', () => {
  const image = { imageBase64: `data:image/png;base64,${'A'.repeat(4096)}`, width: 64 };
  const held = [clip('a', { metadata: image }), clip('b'), clip('c', { tags: ['desktop', 'x'] })];
  const copies = () => held.map((record) => structuredClone(record));

  test('equal records in the same order: the list held', () => {
    expect(keepUnchanged(held, copies())).toBe(held);
  });

  test.each([
    ['a record changed', () => [held[0]!, { ...held[1]!, is_pinned: true }, held[2]!], [0, 2]],
    [
      'a nested value changed',
      () => [{ ...held[0]!, metadata: { ...image, width: 65 } }, held[1]!, held[2]!],
      [1, 2],
    ],
    [
      'a tag more',
      () => [held[0]!, held[1]!, { ...held[2]!, tags: ['desktop', 'x', 'y'] }],
      [0, 1],
    ],
    ['reordered', () => [held[2]!, held[0]!, held[1]!], [0, 1, 2]],
    ['one more', () => [clip('new'), ...held], [1, 2, 3]],
    ['one fewer', () => held.slice(1), [0, 1]],
  ])('%s: a new list that keeps the equal records', (_name, change, keptAt) => {
    const next = change().map((record) => structuredClone(record));
    const result = keepUnchanged(held, next);
    expect(result).not.toBe(held);
    expect(result).toEqual(next);
    const reused = result.flatMap((record, at) => (held.includes(record) ? [at] : []));
    expect(reused).toEqual(keptAt);
  });
});

test('a second sync with nothing new on the service leaves the list and the collections as they were', async () => {
  const fixture = await syncFixture();
  await serviceClips(fixture.session!, ['one', 'two']);
  await authorizedRequest(fixture.session!, '/api/collections', {
    method: 'POST',
    body: { name: 'Work', color: '#16a34a' },
  });
  await fixture.sync.syncNow({ withMessages: false });
  const clips = fixture.app.clips.get();
  const { collections } = fixture.app.frame.state.get();
  expect(clips).toHaveLength(2);
  expect(collections).toHaveLength(1);
  let changes = 0;
  const stop = fixture.app.clips.subscribe(() => (changes += 1));
  await fixture.sync.syncNow({ withMessages: false });
  stop();
  expect(changes).toBe(0);
  expect(fixture.app.clips.get()).toBe(clips);
  expect(fixture.app.frame.state.get().collections).toBe(collections);
});
