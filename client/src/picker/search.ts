// The picker's search: a query of words that must all match, in any order, ranked so that clips
// matching at word starts come first and the most recent first among equals.
//
// Plain words search the clip's text, shortcut, secret label, note, collection name, language
// badge, insight kind and type ("python", "json", "image", "link"); "#word" also searches the
// tags; "from:word" searches only the source (its tag and its label), so a word that every
// capture's source holds ("linux") does not match the whole list.
import { copiedAt, type Clip } from '../records';
import { clipInsight, clipLanguageBadge } from './clipAnalysis';
import { sourceLabel } from './sourceLabel';

const FROM = 'from:';

export interface SearchQuery {
  // Lower-cased words for the clip's own fields; those beginning "#" also search the tags.
  words: string[];
  // Lower-cased words after "from:", for the source only.
  from: string[];
}

// How well a word matched, best first: the whole word, the start of a word, or inside one.
export const FIT = { whole: 0, prefix: 1, inner: 2 } as const;
export type Fit = (typeof FIT)[keyof typeof FIT];

export function parseQuery(query: string): SearchQuery {
  const parsed: SearchQuery = { words: [], from: [] };
  for (const word of query.trim().toLowerCase().split(/\s+/)) {
    if (word === '') continue;
    if (word.startsWith(FROM)) {
      if (word.length > FROM.length) parsed.from.push(word.slice(FROM.length));
    } else {
      parsed.words.push(word);
    }
  }
  return parsed;
}

export function isEmptyQuery(query: SearchQuery): boolean {
  return query.words.length === 0 && query.from.length === 0;
}

// Words the clip's type answers to, beyond its content.
const TYPE_WORDS: Record<string, string> = {
  image: 'image picture screenshot',
  link: 'link url',
  code: 'code',
  component: 'component snip',
  text: 'text',
};

interface ClipFields {
  // Content (never a secret's ciphertext), shortcut, secret label, note, badges and type words.
  own: string;
  tags: string;
  source: string;
}

// Worked out once per clip record; the analysis behind the badges is memoised by content too.
const fieldCache = new WeakMap<Clip, ClipFields>();

function clipFields(clip: Clip): ClipFields {
  const cached = fieldCache.get(clip);
  if (cached) return cached;
  const language = clipLanguageBadge(clip);
  const insight = clipInsight(clip);
  const own = [
    clip.is_secret ? 'secret' : (clip.content ?? ''),
    clip.shortcut ?? '',
    clip.secret_label ?? '',
    clip.note ?? '',
    language?.label ?? '',
    insight?.kind ?? '',
    clip.is_secret ? '' : (TYPE_WORDS[clip.clip_type || 'text'] ?? clip.clip_type ?? ''),
  ];
  const label = sourceLabel(clip.source_domain);
  const fields: ClipFields = {
    own: own.join('\n').toLowerCase(),
    tags: Array.isArray(clip.tags) ? clip.tags.map((tag) => `#${tag}`.toLowerCase()).join(' ') : '',
    source: `${clip.source_domain ?? ''}\n${label?.text ?? ''}`.toLowerCase(),
  };
  fieldCache.set(clip, fields);
  return fields;
}

// Works out the searchable fields of every clip not seen before, so that the first keystroke of a
// search does not pay for analysing the whole list.
export function prepareSearch(clips: readonly Clip[]): void {
  for (const clip of clips) clipFields(clip);
}

const WORD_CHAR = /[\p{L}\p{N}_]/u;

function isWordChar(text: string, at: number): boolean {
  return at >= 0 && at < text.length && WORD_CHAR.test(text[at]!);
}

// Enough occurrences to find a better fit in any ordinary text; a letter in a megabyte of text
// stops here instead of testing every one of its places.
const OCCURRENCES_LOOKED_AT = 256;

// The best fit of `word` anywhere in `text`, or null when it does not occur. A word that begins
// or ends with a mark ("#tag", "/cmd") counts its mark as its own boundary.
export function wordFit(text: string, word: string): Fit | null {
  let best: Fit | null = null;
  const startsAtWord = !isWordChar(word, 0);
  const endsAtWord = !isWordChar(word, word.length - 1);
  let at = text.indexOf(word);
  for (let seen = 0; at !== -1 && seen < OCCURRENCES_LOOKED_AT; seen += 1) {
    if (startsAtWord || !isWordChar(text, at - 1)) {
      if (endsAtWord || !isWordChar(text, at + word.length)) return FIT.whole;
      best = FIT.prefix;
    } else {
      best ??= FIT.inner;
    }
    at = text.indexOf(word, at + 1);
  }
  return best;
}

function bestFit(word: string, texts: readonly string[]): Fit | null {
  let best: Fit | null = null;
  for (const text of texts) {
    const fit = wordFit(text, word);
    if (fit !== null && (best === null || fit < best)) best = fit;
    if (best === FIT.whole) break;
  }
  return best;
}

// The clip's fit for the whole query: the worst of its words' fits, or null when a word (or a
// "from:" word) does not match at all. `collectionName` is the loaded collection's name, if any.
export function clipFit(
  clip: Clip,
  query: SearchQuery,
  collectionName: string | undefined,
): Fit | null {
  const fields = clipFields(clip);
  for (const word of query.from) {
    if (!fields.source.includes(word)) return null;
  }
  const name = collectionName?.toLowerCase() ?? '';
  let worst: Fit = FIT.whole;
  for (const word of query.words) {
    const texts = word.startsWith('#') ? [fields.own, fields.tags, name] : [fields.own, name];
    const fit = bestFit(word, texts);
    if (fit === null) return null;
    if (fit > worst) worst = fit;
  }
  return worst;
}

const timeCache = new WeakMap<Clip, number>();

function cachedCopiedAt(clip: Clip): number {
  let time = timeCache.get(clip);
  if (time === undefined) {
    time = copiedAt(clip);
    timeCache.set(clip, time);
  }
  return time;
}

// The clips that match every word, best fit first, then the most recently copied; clips equal
// on both keep the list's order. An empty query keeps every clip in the list's order.
export function searchClips(
  clips: readonly Clip[],
  query: SearchQuery,
  collectionName: (clip: Clip) => string | undefined,
): Clip[] {
  if (isEmptyQuery(query)) return [...clips];
  const matches: { clip: Clip; fit: Fit; at: number }[] = [];
  clips.forEach((clip, at) => {
    const fit = clipFit(clip, query, collectionName(clip));
    if (fit !== null) matches.push({ clip, fit, at });
  });
  matches.sort(
    (a, b) => a.fit - b.fit || cachedCopiedAt(b.clip) - cachedCopiedAt(a.clip) || a.at - b.at,
  );
  return matches.map((match) => match.clip);
}
