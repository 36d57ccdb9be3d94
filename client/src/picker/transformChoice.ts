// Which transforms the transform bar offers: those this text's content calls for, then the case changes.
import type { TextTransform, TransformId } from '@ferrowyn/analysis';

export const TRANSFORM_BAR_MAX = 6;

// Offered only when the text looks like their input, most specific first: a JSON document, an
// encoded text, then a list of lines.
const CONTENT_TRANSFORMS: readonly TransformId[] = [
  'json_pretty',
  'json_minify',
  'url_decode',
  'base64_decode',
  'dedupe_lines',
  'sort_lines',
];

// `available` is what the text transforms offer for the text, in their table order.
export function transformBarChoice(available: readonly TextTransform[]): TextTransform[] {
  const byContent = CONTENT_TRANSFORMS.flatMap((id) => available.filter((row) => row.id === id));
  const caseChanges = available.filter((row) => row.group === 'case');
  return [...byContent, ...caseChanges].slice(0, TRANSFORM_BAR_MAX);
}
