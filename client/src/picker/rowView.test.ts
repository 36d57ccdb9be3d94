// What each kind of row shows: icon, text, thumbnail and meta badges in their order.
import { expect, test } from 'vitest';
import { clip, mixedClips, TINY_PNG, WORK } from './clips.fixture';
import { rowView, sameRowClip, SECRET_MASK, type RowBadge } from './rowView';

const rows = new Map(mixedClips().map((c) => [c.id, rowView(c, [WORK])]));
const row = (id: string) => {
  const view = rows.get(id);
  if (!view) throw new Error(`no row ${id}`);
  return view;
};
const badgeTexts = (badges: RowBadge[]) =>
  badges.map((badge) =>
    badge.kind === 'language'
      ? `lang:${badge.language.label}`
      : badge.kind === 'collection'
        ? `collection:${badge.name}:${badge.color}`
        : `${badge.kind}:${badge.text}`,
  );

test.each<[string, { icon: string | null; text: string; mono: boolean; badges: string[] }]>([
  [
    'text',
    { icon: null, text: 'Meeting notes: ship the picker on Friday', mono: false, badges: [] },
  ],
  [
    'code',
    {
      icon: 'code',
      text: "import { render } from 'preact'; const app = () => { return null; };",
      mono: true,
      badges: ['lang:JavaScript'],
    },
  ],
  [
    'link',
    { icon: 'link', text: 'https://example.test/docs/getting-started', mono: false, badges: [] },
  ],
  ['image', { icon: null, text: 'Clipboard Image (2x2)', mono: false, badges: [] }],
  ['color', { icon: null, text: '#2563eb', mono: false, badges: [] }],
  [
    'json',
    {
      icon: null,
      text: '{"name":"ferrowyn","version":3}',
      mono: true,
      badges: ['plain:JSON', 'collection:Work:#db2777'],
    },
  ],
  [
    'component',
    { icon: 'layout', text: 'Sign up today</button>', mono: false, badges: ['primary:UI Snip'] },
  ],
  [
    'pinned',
    {
      icon: null,
      text: 'kubectl get pods -A',
      mono: false,
      badges: ['pin:Pinned', 'primary:/pods'],
    },
  ],
  // A pinned secret: its label and the mask, never its content, and no "Pinned" badge.
  [
    'secret',
    {
      icon: 'lock',
      text: `GitHub Token · ${SECRET_MASK}`,
      mono: false,
      badges: ['pin:GitHub Token', 'e2ee:E2EE'],
    },
  ],
])('%s row', (id, expected) => {
  const view = row(id);
  expect({
    icon: view.icon,
    text: view.text,
    mono: view.mono,
    badges: badgeTexts(view.badges),
  }).toEqual(expected);
});

test('swatch, thumbnail, source and the encrypt offer', () => {
  expect(row('color').swatch).toBe('#2563EB');
  expect(row('image').thumbnail).toBe(TINY_PNG);
  expect(row('code').source).toEqual({ text: 'Code', app: true });
  expect(row('link').source).toEqual({ text: 'example.test', app: false });
  expect(
    ['text', 'code', 'link', 'image', 'component', 'secret'].map((id) => row(id).encryptable),
  ).toEqual([true, true, true, false, false, false]);
  expect(rowView(clip('untyped', { clip_type: '' }), []).encryptable).toBe(true);
});

test('a secret without a label, a collection without a colour, a picture that is not a data URL', () => {
  const secret = rowView(clip('s', { is_secret: true, content: 'enc:v1:x' }), []);
  expect(secret.text).toBe(`Encrypted Secret · ${SECRET_MASK}`);
  expect(badgeTexts(secret.badges)).toEqual(['pin:Secret']);
  const filed = rowView(clip('f', { collection_id: 'plain' }), [{ id: 'plain', name: 'Plain' }]);
  expect(badgeTexts(filed.badges)).toEqual(['collection:Plain:#2563eb']);
  const remote = rowView(
    clip('r', { clip_type: 'image', metadata: { thumbnailBase64: 'https://tracker.test/p.png' } }),
    [],
  );
  expect([remote.thumbnail, remote.icon]).toEqual([null, 'image']);
  // A picture the host stores is drawn from the host's thumbnail; a malformed reference is not.
  const stored = (fingerprint: string) =>
    rowView(
      clip('h', {
        clip_type: 'image',
        metadata: { imageFingerprint: fingerprint, thumbnailBase64: TINY_PNG },
      }),
      [],
    ).thumbnail;
  expect(stored('ab'.repeat(32))).toBe(`ferrowyn://thumbnail/${'ab'.repeat(32)}`);
  expect(stored('../x')).toBe(TINY_PNG);
});

test('an equal copy of a clip draws the same row; any shown or used field tells them apart', () => {
  const original = clip('c', { tags: ['desktop', 'ops'], metadata: { codeLanguage: 'ts' } });
  const copy = JSON.parse(JSON.stringify(original)) as typeof original;
  expect(sameRowClip(original, copy)).toBe(true);
  expect(sameRowClip(original, { ...copy, is_pinned: true })).toBe(false);
  expect(sameRowClip(original, { ...copy, tags: ['desktop'] })).toBe(false);
  expect(sameRowClip(original, { ...copy, metadata: { codeLanguage: 'py' } })).toBe(false);
  expect(sameRowClip(original, { ...copy, metadata: null })).toBe(false);
  expect(sameRowClip(original, { ...copy, note: 'added' })).toBe(false);
});

test('a text too long to sync says so, shows its beginning only, and is analysed by its beginning', () => {
  const long = rowView(clip('long', { content: `{"a":1}\n${'log line '.repeat(200_000)}` }), []);
  expect(badgeTexts(long.badges)).toEqual(['local-only:Local only — too long to sync']);
  expect(long.text.length).toBeLessThanOrEqual(400);
  const marked = rowView(
    clip('held', { content: 'the beginning', metadata: { textElsewhere: true } }),
    [],
  );
  expect(badgeTexts(marked.badges)).toEqual(['local-only:Local only — too long to sync']);
});
