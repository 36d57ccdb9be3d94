// The transform bar's choice: transforms the content calls for first, then case changes, six at most.
import { availableTransforms } from '@ferrowyn/analysis';
import { expect, test } from 'vitest';
import { transformBarChoice } from './transformChoice';

const CASES = ['uppercase', 'lowercase', 'titlecase', 'camelcase', 'snakecase', 'kebabcase'];

test.each<[string, string, string[]]>([
  ['a plain line gets the six case changes', 'hello world', CASES],
  [
    'a JSON document leads with its two transforms',
    '{"a": 1}',
    ['json_pretty', 'json_minify', ...CASES.slice(0, 4)],
  ],
  [
    'pretty JSON over several lines: JSON before the line transforms',
    '{\n  "a": 1\n}',
    ['json_pretty', 'json_minify', 'dedupe_lines', 'sort_lines', 'uppercase', 'lowercase'],
  ],
  ['an encoded URL', 'a%20b%2Fc', ['url_decode', ...CASES.slice(0, 5)]],
  ['Base64 text', 'aGVsbG8gd29ybGQ=', ['base64_decode', ...CASES.slice(0, 5)]],
  ['several lines', 'b\na\nb', ['dedupe_lines', 'sort_lines', ...CASES.slice(0, 4)]],
  ['a lone % is no encoding', '100% sure', CASES],
])('%s', (_name, text, expected) => {
  expect(transformBarChoice(availableTransforms(text)).map((row) => row.id)).toEqual(expected);
});
