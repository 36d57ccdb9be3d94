// Runs one text transform; every failure comes back as a message, never as an exception.
import { utf8Decode, utf8Encode } from '../common/utf8';
import { base64DecodeForgiving, base64Encode } from './codec';
import { TEXT_TRANSFORMS, type TransformId, type TransformResult } from './table';
import {
  camelCase,
  dedupeLines,
  joinedLowerCase,
  sortLines,
  titleCase,
  trimClean,
} from './text-ops';

export interface TransformOptions {
  /** Collation locale for sorting; defaults to the user's. */
  locale?: string;
}

class TransformError extends Error {}

/** Strict JSON with white space around the value allowed. */
function parseJson(text: string): unknown {
  return JSON.parse(text.trim());
}

function decodeBase64Text(text: string): string {
  const bytes = base64DecodeForgiving(text.trim());
  if (!bytes) throw new TransformError('The text is not valid Base64');
  return utf8Decode(bytes);
}

const RUNNERS: Readonly<Record<TransformId, (text: string, options: TransformOptions) => string>> =
  {
    uppercase: (text) => text.toUpperCase(),
    lowercase: (text) => text.toLowerCase(),
    titlecase: titleCase,
    camelcase: camelCase,
    snakecase: (text) => joinedLowerCase(text, '_'),
    kebabcase: (text) => joinedLowerCase(text, '-'),
    trim_clean: trimClean,
    dedupe_lines: dedupeLines,
    sort_lines: (text, options) => sortLines(text, options.locale),
    json_pretty: (text) => JSON.stringify(parseJson(text), null, 2),
    json_minify: (text) => JSON.stringify(parseJson(text)),
    url_encode: (text) => encodeURIComponent(text),
    url_decode: (text) => decodeURIComponent(text),
    base64_encode: (text) => base64Encode(utf8Encode(text)),
    base64_decode: decodeBase64Text,
  };

const isTransformId = (id: string): id is TransformId =>
  TEXT_TRANSFORMS.some((row) => row.id === id);

/** Applies a transform; an unknown id or any failure gives `ok` false with a message. */
export function applyTransform(
  text: string,
  id: string,
  options: TransformOptions = {},
): TransformResult {
  if (!isTransformId(id)) return { ok: false, error: `Could not apply ${id}` };
  try {
    const result = RUNNERS[id](typeof text === 'string' ? text : '', options);
    return { ok: true, result };
  } catch (error: unknown) {
    const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
    return { ok: false, error: message || `Could not apply ${id}` };
  }
}
