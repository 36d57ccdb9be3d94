// What one clip row shows, worked out from the clip alone: thumbnail, leading icon, text and badges.
import type { LanguageBadge } from '@ferrowyn/analysis';
import { storedImageOf, thumbnailUrl } from '../images';
import { isTooLongToSync, LOCAL_ONLY_LABEL, type Clip, type Collection } from '../records';
import { clipInsight, clipLanguageBadge } from './clipAnalysis';
import { snippetTitle } from './snippetTitle';
import { sourceLabel, type SourceLabel } from './sourceLabel';

export type LeadIcon = 'lock' | 'layout' | 'code' | 'link' | 'image';

export type RowBadge =
  | { kind: 'pin' | 'e2ee' | 'primary' | 'plain' | 'local-only'; text: string }
  | { kind: 'language'; language: LanguageBadge }
  | { kind: 'collection'; name: string; color: string };

export interface RowView {
  // The host's thumbnail address of a stored picture, or a data URL of one not stored (yet);
  // nothing else is ever put in an image source.
  thumbnail: string | null;
  swatch: string | null;
  icon: LeadIcon | null;
  text: string;
  mono: boolean;
  badges: RowBadge[];
  source: SourceLabel | null;
  // Whether the row offers moving the clip into the vault.
  encryptable: boolean;
}

export const SECRET_MASK = '•'.repeat(12);
export const DEFAULT_COLLECTION_COLOR = '#2563eb';
// Two lines of the row never hold more; the rest of a long clip is not laid out at all.
const SHOWN_TEXT_LIMIT = 400;

const DATA_IMAGE = /^data:image\//i;
const ENCRYPTABLE_TYPES = new Set(['text', 'code', 'link']);

// A picture's data URL, or null for anything else.
export function dataImage(value: unknown): string | null {
  return typeof value === 'string' && DATA_IMAGE.test(value) ? value : null;
}

// Thumbnail first for the row; the copy takes the full image first.
export function clipThumbnail(clip: Clip): string | null {
  if (clip.clip_type !== 'image' && clip.clip_type !== 'component') return null;
  const stored = storedImageOf(clip);
  if (stored) return thumbnailUrl(stored);
  return dataImage(clip.metadata?.thumbnailBase64) ?? dataImage(clip.metadata?.imageBase64);
}

function shownText(clip: Clip): string {
  if (clip.is_secret) return `${clip.secret_label || 'Encrypted Secret'} · ${SECRET_MASK}`;
  if (clip.clip_type === 'component') return snippetTitle(clip.content);
  return (clip.content ?? '')
    .slice(0, SHOWN_TEXT_LIMIT * 4)
    .replace(/\s+/g, ' ')
    .trim()
    .slice(0, SHOWN_TEXT_LIMIT);
}

function leadIcon(clip: Clip, thumbnail: string | null): LeadIcon | null {
  if (clip.is_secret) return 'lock';
  if (clip.clip_type === 'component') return thumbnail ? null : 'layout';
  if (clip.clip_type === 'code') return 'code';
  if (clip.clip_type === 'link') return 'link';
  if (clip.clip_type === 'image') return thumbnail ? null : 'image';
  return null;
}

export function rowView(clip: Clip, collections: readonly Collection[]): RowView {
  const insight = clipInsight(clip);
  const language = clipLanguageBadge(clip);
  const thumbnail = clipThumbnail(clip);
  const badges: RowBadge[] = [];
  if (clip.is_secret) {
    badges.push({ kind: 'pin', text: clip.secret_label || 'Secret' });
    if (clip.encryption_version === 'v2') badges.push({ kind: 'e2ee', text: 'E2EE' });
  }
  if (clip.clip_type === 'component') badges.push({ kind: 'primary', text: 'UI Snip' });
  if (language) badges.push({ kind: 'language', language });
  if (clip.is_pinned && !clip.is_secret) badges.push({ kind: 'pin', text: 'Pinned' });
  if (clip.shortcut) badges.push({ kind: 'primary', text: clip.shortcut });
  if (insight && insight.kind !== 'color') {
    badges.push({ kind: 'plain', text: insight.kind.toUpperCase() });
  }
  if (!clip.is_secret && isTooLongToSync(clip))
    badges.push({ kind: 'local-only', text: LOCAL_ONLY_LABEL });
  const collection = collections.find((candidate) => candidate.id === clip.collection_id);
  if (collection) {
    badges.push({
      kind: 'collection',
      name: collection.name,
      color: collection.color || DEFAULT_COLLECTION_COLOR,
    });
  }
  return {
    thumbnail,
    swatch: insight?.kind === 'color' ? insight.cssColor : null,
    icon: leadIcon(clip, thumbnail),
    text: shownText(clip),
    mono: clip.clip_type === 'code' || insight?.kind === 'json',
    badges,
    source: sourceLabel(clip.source_domain),
    encryptable: !clip.is_secret && (!clip.clip_type || ENCRYPTABLE_TYPES.has(clip.clip_type)),
  };
}

function sameMembers(a: object | null | undefined, b: object | null | undefined): boolean {
  if (a === b) return true;
  if (!a || !b) return false;
  const left = a as Record<string, unknown>;
  const right = b as Record<string, unknown>;
  const keys = Object.keys(left);
  return keys.length === Object.keys(right).length && keys.every((key) => left[key] === right[key]);
}

// Whether two records of a clip draw the same row and act the same: a sync that hands back equal
// clips as new objects then redraws no row.
export function sameRowClip(a: Clip, b: Clip): boolean {
  if (a === b) return true;
  const { tags: tagsA, metadata: metaA, ...restA } = a;
  const { tags: tagsB, metadata: metaB, ...restB } = b;
  return sameMembers(restA, restB) && sameMembers(tagsA, tagsB) && sameMembers(metaA, metaB);
}
