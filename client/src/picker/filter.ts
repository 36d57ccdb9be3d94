// The picker's filter tabs and the filtering of the clip list by collection, tab and search query.
import type { Clip, Collection } from '../records';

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

// The tab after `filter`; after "secret" comes "all" again.
export function nextFilter(filter: PickerFilter): PickerFilter {
  const at = FILTER_TABS.findIndex((tab) => tab.id === filter);
  return FILTER_TABS[(at + 1) % FILTER_TABS.length]?.id ?? 'all';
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

// The searchable fields of a clip, lower-cased; the collection name is added per filtering since
// the loaded collections change independently of the clip.
const fieldTexts = new WeakMap<Clip, string>();

function clipFieldText(clip: Clip): string {
  let text = fieldTexts.get(clip);
  if (text === undefined) {
    const tags = Array.isArray(clip.tags) ? clip.tags.map((tag) => `#${tag}`) : [];
    text = [
      clip.content ?? '',
      clip.source_domain ?? '',
      clip.shortcut ?? '',
      clip.secret_label ?? '',
      clip.note ?? '',
      ...tags,
    ]
      .join(' ')
      .toLowerCase();
    fieldTexts.set(clip, text);
  }
  return text;
}

// The clips the picker lists, in the list's order. A query matches anywhere in the joined fields,
// so it may span the boundary of two adjacent fields.
export function filterClips(clips: readonly Clip[], input: FilterInput): Clip[] {
  const { filter, activeCollectionId } = input;
  const query = input.query.trim().toLowerCase();
  const collectionNames = new Map(
    input.collections.map((collection) => [collection.id, collection.name.toLowerCase()]),
  );
  return clips.filter((clip) => {
    if (activeCollectionId !== null && filter !== 'secret') {
      if (clip.collection_id !== activeCollectionId) return false;
    }
    if (!keepsInTab(clip, filter)) return false;
    if (query === '') return true;
    const name = clip.collection_id != null ? collectionNames.get(clip.collection_id) : undefined;
    return `${clipFieldText(clip)} ${name ?? ''}`.includes(query);
  });
}
