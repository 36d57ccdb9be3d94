// Filtering the clip list: collection against the vault tab, tabs, a search within them, counts.
import { describe, expect, test } from 'vitest';
import type { Collection } from '../records';
import { clip } from './clips.fixture';
import { filterClips, nextFilter, tabCounts, type FilterInput, type PickerFilter } from './filter';

const collections: Collection[] = [
  { id: 'c1', name: 'Work Stuff' },
  { id: 'c2', name: 'Home' },
];

const list = [
  clip('plain', { content: 'hello world', collection_id: 'c1' }),
  clip('code', { clip_type: 'code', content: 'npm run build', collection_id: 'c2' }),
  clip('snip', { clip_type: 'component', content: '<div>Card</div>', is_pinned: true }),
  clip('image', { clip_type: 'image', content: 'Clipboard Image (4x4)', collection_id: 'c1' }),
  clip('link', { clip_type: 'link', content: 'https://a.test', source_domain: 'a.test' }),
  clip('secret', {
    clip_type: 'code',
    content: 'enc:v2:x',
    is_secret: true,
    is_pinned: true,
    secret_label: 'AWS Key',
    collection_id: 'c2',
  }),
  clip('noted', {
    content: 'alpha',
    source_domain: null,
    shortcut: 'beta',
    note: 'gamma',
    tags: ['desktop', 'ops'],
    collection_id: 'gone',
  }),
];

function ids(input: Partial<FilterInput>): string[] {
  const full: FilterInput = {
    filter: 'all',
    query: '',
    collections,
    activeCollectionId: null,
    ...input,
  };
  return filterClips(list, full).map((c) => c.id);
}

describe('filterClips', () => {
  test.each<[string, Partial<FilterInput>, string[]]>([
    ['all, in list order', {}, ['plain', 'code', 'snip', 'image', 'link', 'secret', 'noted']],
    ['pinned includes pinned secrets', { filter: 'pinned' }, ['snip', 'secret']],
    ['code leaves secrets of type code out', { filter: 'code' }, ['code']],
    ['component', { filter: 'component' }, ['snip']],
    ['secret', { filter: 'secret' }, ['secret']],
    [
      'collection narrows every tab but the vault',
      { activeCollectionId: 'c1' },
      ['plain', 'image'],
    ],
    ['collection and a tab', { activeCollectionId: 'c2', filter: 'pinned' }, ['secret']],
    [
      'the vault ignores the collection',
      { activeCollectionId: 'c1', filter: 'secret' },
      ['secret'],
    ],
    ['an unknown collection still filters', { activeCollectionId: 'missing' }, []],
    [
      'white space only filters nothing',
      { query: '  \t ' },
      ['plain', 'code', 'snip', 'image', 'link', 'secret', 'noted'],
    ],
    [
      '#desktop finds every desktop capture',
      { query: '#desktop' },
      ['plain', 'code', 'snip', 'image', 'link', 'secret', 'noted'],
    ],
    ['a loaded collection name', { query: 'work stuff' }, ['plain', 'image']],
    ['search within a tab', { query: 'build', filter: 'code' }, ['code']],
  ])('%s', (_name, input, expected) => {
    expect(ids(input)).toEqual(expected);
  });

  test('a collection that is not loaded adds no name to search in', () => {
    expect(ids({ query: 'gone' })).toEqual([]);
  });
});

test('counts are over the whole list, whatever the collection or query', () => {
  expect(tabCounts(list)).toEqual({ pinned: 2, component: 1, secret: 1 });
  expect(tabCounts([])).toEqual({ pinned: 0, component: 0, secret: 0 });
});

test('Tab cycles forward through the tabs and comes back to "all" after the vault', () => {
  const seen: PickerFilter[] = [];
  let filter: PickerFilter = 'all';
  for (let i = 0; i < 8; i += 1) {
    filter = nextFilter(filter);
    seen.push(filter);
  }
  expect(seen).toEqual(['pinned', 'component', 'code', 'image', 'link', 'secret', 'all', 'pinned']);
});
