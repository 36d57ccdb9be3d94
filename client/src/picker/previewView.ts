// What the full preview of a clip shows: the picture at full size, or the whole text with its white
// space, under a caption naming its kind and size. Secrets have no preview.
import { imageUrl, storedImageOf } from '../images';
import type { Clip } from '../records';
import { clipInsight, clipLanguageBadge } from './clipAnalysis';
import { dataImage } from './rowView';

export type PreviewView =
  | { kind: 'image'; source: string; caption: string }
  | { kind: 'text'; text: string; caption: string };

const count = new Intl.NumberFormat('en-US');

// Where the preview loads a picture from: the host's stored image at full size; for a clip the host
// has not stored yet, the picture it carries, the full image first.
export function previewImageSource(clip: Clip): string | null {
  if (clip.clip_type !== 'image' && clip.clip_type !== 'component') return null;
  const stored = storedImageOf(clip);
  if (stored) return imageUrl(stored);
  return dataImage(clip.metadata?.imageBase64) ?? dataImage(clip.metadata?.thumbnailBase64);
}

function plural(n: number, word: string): string {
  return `${count.format(n)} ${word}${n === 1 ? '' : 's'}`;
}

function lineCount(text: string): number {
  let lines = 1;
  for (let at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) lines += 1;
  return lines;
}

function textKind(clip: Clip): string {
  if (clip.clip_type === 'component') return 'UI Snip';
  if (clip.clip_type === 'link') return 'Link';
  if (clip.clip_type === 'image') return 'Image';
  if (clip.clip_type === 'code') return clipLanguageBadge(clip)?.label ?? 'Code';
  return clipInsight(clip)?.kind === 'json' ? 'JSON' : 'Text';
}

function size(clip: Clip): string | null {
  const { width, height } = clip.metadata ?? {};
  return typeof width === 'number' && typeof height === 'number' ? `${width} × ${height}` : null;
}

// Every clip but a secret, whose content is never shown.
export function canPreview(clip: Clip): boolean {
  return !clip.is_secret;
}

export function previewView(clip: Clip): PreviewView | null {
  if (!canPreview(clip)) return null;
  const source = previewImageSource(clip);
  if (source) {
    const name = clip.clip_type === 'component' ? 'UI Snip' : 'Image';
    const dimensions = size(clip);
    return { kind: 'image', source, caption: dimensions ? `${name} · ${dimensions}` : name };
  }
  const text = clip.content ?? '';
  const caption = [
    textKind(clip),
    plural(lineCount(text), 'line'),
    plural(text.length, 'character'),
  ];
  return { kind: 'text', text, caption: caption.join(' · ') };
}
