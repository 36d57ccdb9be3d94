// The picker's filter tabs and the filtering of the clip list by collection, tab and search query.
import type { Clip, Collection } from '../records';
import { parseQuery, searchClips } from './search';

export type PickerFilter = 'all' | 'pinned' | 'component' | 'code' | 'image' | 'link' | 'secret';

export interface FilterTab {
  id: PickerFilter;
  label: string;
  // Whether the tab shows how many clips of the whole list it holds.
  counted: boolean;
}

// In the order of the strip, which is also the Tab key's cycle.
export const FILTER_TABS: readonly FilterTab[] = [
  { id: 'all', label: 'All', counted: false },
  { id: 'pinned', label: 'Pinned', counted: true },
  { id: 'component', label: 'UI Snips', counted: true },
  { id: 'code', label: 'Code', counted: false },
  { id: 'image', label: 'Images', counted: false },
  { id: 'link', label: 'Links', counted: false },
  { id: 'secret', label: 'Secret Vault', counted: true },
];

// The tab after `filter` (or before it, `step` -1); after "secret" comes "all" again.
export function nextFilter(filter: PickerFilter, step: 1 | -1 = 1): PickerFilter {
  const at = FILTER_TABS.findIndex((tab) => tab.id === filter);
  const count = FILTER_TABS.length;
  return FILTER_TABS[(at + step + count) % count]?.id ?? 'all';
}

export function keepsInTab(clip: Clip, filter: PickerFilter): boolean {
  switch (filter) {
    case 'all':
      return true;
    case 'pinned':
      return clip.is_pinned;
    case 'secret':
      return clip.is_secret;
    default:
      return !clip.is_secret && clip.clip_type === filter;
  }
}

export type TabCounts = Readonly<Partial<Record<PickerFilter, number>>>;

// Counts of the counted tabs over the whole list, before collection and search filtering.
export function tabCounts(clips: readonly Clip[]): TabCounts {
  let pinned = 0;
  let component = 0;
  let secret = 0;
  for (const clip of clips) {
    if (clip.is_pinned) pinned += 1;
    if (clip.is_secret) secret += 1;
    else if (clip.clip_type === 'component') component += 1;
  }
  return { pinned, component, secret };
}

export interface FilterInput {
  filter: PickerFilter;
  query: string;
  collections: readonly Collection[];
  activeCollectionId: string | null;
}

// The clips the picker lists: the collection and the tab keep theirs in the list's order, and a
// query then keeps those that match every word, best matches first (see search.ts).
export function filterClips(clips: readonly Clip[], input: FilterInput): Clip[] {
  const { filter, activeCollectionId } = input;
  const kept = clips.filter((clip) => {
    if (activeCollectionId !== null && filter !== 'secret') {
      if (clip.collection_id !== activeCollectionId) return false;
    }
    return keepsInTab(clip, filter);
  });
  const names = new Map(input.collections.map((collection) => [collection.id, collection.name]));
  return searchClips(kept, parseQuery(input.query), (clip) =>
    clip.collection_id != null ? names.get(clip.collection_id) : undefined,
  );
}
