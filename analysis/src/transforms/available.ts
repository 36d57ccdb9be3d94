// Which transforms the picker offers for a text.
import { parseJsonContainer } from '../insights/json';
import { utf8Decode } from '../common/utf8';
import { base64DecodeForgiving } from './codec';
import { TEXT_TRANSFORMS, type TextTransform, type TransformId } from './table';

const PERCENT_ESCAPE = /%[0-9a-f]{2}/i;
const BASE64_SHAPE = /^[A-Za-z0-9+/]+={0,2}$/;

/** Control characters other than tab, line feed, vertical tab, form feed and carriage return, or U+FFFD. */
function hasUnprintable(text: string): boolean {
  for (let i = 0; i < text.length; i += 1) {
    const unit = text.charCodeAt(i);
    if (unit <= 0x08 || (unit >= 0x0e && unit <= 0x1f) || unit === 0xfffd) return true;
  }
  return false;
}

function looksUrlEncoded(text: string): boolean {
  if (!PERCENT_ESCAPE.test(text)) return false;
  try {
    return decodeURIComponent(text) !== text;
  } catch {
    return false;
  }
}

function looksBase64(text: string): boolean {
  const trimmed = text.trim();
  if (trimmed.length < 8 || trimmed.length % 4 !== 0 || !BASE64_SHAPE.test(trimmed)) return false;
  const bytes = base64DecodeForgiving(trimmed);
  if (!bytes) return false;
  const decoded = utf8Decode(bytes);
  return decoded.length > 0 && !hasUnprintable(decoded);
}

/** The applicable rows of the transform table, in table order. */
export function availableTransforms(text: string): TextTransform[] {
  const value = typeof text === 'string' ? text : '';
  const multiline = value.trim().includes('\n');
  let json: boolean | undefined;
  const isJson = (): boolean => (json ??= parseJsonContainer(value) !== null);
  const applies: Partial<Record<TransformId, () => boolean>> = {
    json_pretty: isJson,
    json_minify: isJson,
    dedupe_lines: () => multiline,
    sort_lines: () => multiline,
    url_decode: () => looksUrlEncoded(value),
    base64_decode: () => looksBase64(value),
  };
  return TEXT_TRANSFORMS.filter((row) => applies[row.id]?.() ?? true);
}
