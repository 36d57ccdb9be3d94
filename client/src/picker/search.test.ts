// The search as tables: which clips a query keeps and in what order, and how one word fits a text.
import { expect, test } from 'vitest';
import type { Clip } from '../records';
import { clip } from './clips.fixture';
import { FIT, parseQuery, searchClips, wordFit, type Fit } from './search';

// Newest first, as the list holds them; each copied a minute before the one above it.
function at(minutesAgo: number): Partial<Clip> {
  const time = new Date(Date.UTC(2026, 0, 15, 12, 0) - minutesAgo * 60_000).toISOString();
  return { created_at: time, last_copied_at: time };
}

const list: Clip[] = [
  clip('fox', { content: 'The quick brown fox jumps over the lazy dog', ...at(0) }),
  clip('python', {
    clip_type: 'code',
    content: 'def handler(event):\n    return {"status": 200}\n',
    ...at(1),
  }),
  clip('image', { clip_type: 'image', content: 'Clipboard Image (640x400)', ...at(2) }),
  clip('link', {
    clip_type: 'link',
    content: 'https://docs.example.test/deployment',
    source_domain: 'app:Google Chrome',
    ...at(3),
  }),
  clip('deployed', { content: 'redeployed the staging cluster', ...at(4) }),
  clip('deploy', { content: 'deploy staging now', source_domain: 'terminal:zsh', ...at(5) }),
  clip('json', { content: '{"deploying": true}', ...at(6) }),
  clip('secret', {
    content: 'enc:v2:quickciphertext',
    is_secret: true,
    secret_label: 'Stripe Key',
    ...at(7),
  }),
  clip('tagged', { content: 'notes', tags: ['desktop', 'ops'], shortcut: '/standup', ...at(8) }),
  clip('pinned-old', { content: 'deploy checklist', is_pinned: true, ...at(60) }),
];

function ids(query: string): string[] {
  return searchClips(list, parseQuery(query), () => undefined).map((c) => c.id);
}

test.each<[string, string, string[]]>([
  ['words in any order, all must match', 'dog quick', ['fox']],
  ['a word that does not match drops the clip', 'quick cat', []],
  ['white space only keeps the list as it is', '  \t ', list.map((c) => c.id)],
  ['case does not matter', 'QUICK Dog', ['fox']],
  ['the language badge', 'python', ['python']],
  ['the type', 'image', ['image']],
  ['a link by its type', 'link', ['link']],
  ['the insight kind', 'json', ['json']],
  [
    'whole words first, then prefixes, then inside a word; recency within each',
    'deploy',
    ['deploy', 'pinned-old', 'link', 'json', 'deployed'],
  ],
  ['every word must fit at a word start to rank first', 'deploy staging', ['deploy', 'deployed']],
  ['the source only through from:', 'zsh', []],
  ['from: the source tag', 'from:terminal', ['deploy']],
  ['from: the source label', 'from:chrome deploy', ['link']],
  ['a bare from: is no word at all', 'from: dog', ['fox']],
  ['the desktop tag only as #desktop', 'desktop', []],
  ['a #tag', '#ops', ['tagged']],
  ['a shortcut', '/standup', ['tagged']],
  ['a secret by its label, never by its ciphertext', 'stripe', ['secret']],
  ['ciphertext is not searched', 'ciphertext', []],
  ['a secret by its kind', 'secret', ['secret']],
])('%s: "%s"', (_name, query, expected) => {
  expect(ids(query)).toEqual(expected);
});

test('the collection name is searched where the clip has a loaded collection', () => {
  const found = searchClips(list, parseQuery('work'), (c) =>
    c.id === 'tagged' ? 'Work' : undefined,
  );
  expect(found.map((c) => c.id)).toEqual(['tagged']);
});

test.each<[string, string, Fit | null]>([
  ['hello world', 'world', FIT.whole],
  ['hello worldwide', 'world', FIT.prefix],
  ['helloworld', 'world', FIT.inner],
  ['helloworld and world', 'world', FIT.whole],
  ['x #ops y', '#ops', FIT.whole],
  ['a-b', 'b', FIT.whole],
  ['café', 'caf', FIT.prefix],
  ['naïve', 've', FIT.inner],
  ['nothing here', 'world', null],
])('"%s" holds "%s" as %s', (text, word, fit) => {
  expect(wordFit(text, word)).toBe(fit);
});
