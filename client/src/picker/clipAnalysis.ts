// Per-clip analysis the rows and the transform bar show, worked out once per content so that a
// keystroke re-filters the list without analysing any clip again.
import {
  availableTransforms,
  codeLanguageBadge,
  detectInsight,
  type ContentInsight,
  type LanguageBadge,
  type TextTransform,
} from '@ferrowyn/analysis';
import type { Clip } from '../records';
import { transformBarChoice } from './transformChoice';

// Enough for the whole clip list several times over; past it the oldest entries go first.
const CACHE_LIMIT = 1000;

function memo<T>(compute: (key: string) => T): (key: string) => T {
  const cache = new Map<string, T>();
  return (key) => {
    if (cache.has(key)) return cache.get(key) as T;
    const value = compute(key);
    if (cache.size >= CACHE_LIMIT) {
      const oldest = cache.keys().next();
      if (!oldest.done) cache.delete(oldest.value);
    }
    cache.set(key, value);
    return value;
  };
}

// Keys join the inputs with a character that cannot occur in a source or a language hint.
const SEP = '\u0000';

// A long text (up to a megabyte, kept here only) is analysed by its beginning: its badges stay
// quick to work out and the cache keys small.
const ANALYSED_CHARS = 16 * 1024;
const analysed = (clip: Clip) => (clip.content ?? '').slice(0, ANALYSED_CHARS);

const insightOf = memo((key) => {
  const at = key.indexOf(SEP);
  return detectInsight(key.slice(at + 1), key.slice(0, at) || null);
});

const badgeOf = memo((key) => {
  const at = key.indexOf(SEP);
  return codeLanguageBadge(key.slice(at + 1), key.slice(0, at) || null);
});

const barOf = memo((content) => transformBarChoice(availableTransforms(content)));

// Insights are worked out only for clips that are neither secrets, images nor components.
export function clipInsight(clip: Clip): ContentInsight | null {
  if (clip.is_secret || clip.clip_type === 'image' || clip.clip_type === 'component') return null;
  return insightOf(`${clip.source_domain ?? ''}${SEP}${analysed(clip)}`);
}

// The language badge of a code clip that is not a secret; none for any other clip.
export function clipLanguageBadge(clip: Clip): LanguageBadge | null {
  if (clip.is_secret || clip.clip_type !== 'code') return null;
  const hint = clip.metadata?.codeLanguage;
  return badgeOf(`${typeof hint === 'string' ? hint : ''}${SEP}${analysed(clip)}`);
}

// The transform bar's pills for the selected clip; empty for secrets, images and components.
export function clipTransforms(clip: Clip | null): TextTransform[] {
  if (!clip || clip.is_secret || clip.clip_type === 'image' || clip.clip_type === 'component') {
    return [];
  }
  return barOf(analysed(clip));
}
