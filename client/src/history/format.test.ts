// A history file's records: what an export writes of a clip, which records an import can use, and
// how the imported clips merge into the list without duplicates.
import { describe, expect, test } from 'vitest';
import type { Clip } from '../records';
import { clip } from '../test-support';
import { historyRecord, importedClip, type ImportContext } from './format';
import { mergeImported } from './merge';

const FP = 'a'.repeat(64);
const HASH = 'b'.repeat(64);
const NOW = Date.UTC(2026, 5, 1, 9, 0, 0);
const context: ImportContext = { now: NOW, userId: null, suffix: () => 'zzzzz' };

describe('export records', () => {
  test('a clip is written whole, without what belongs to this device; an image names its stored picture', () => {
    const long = clip('long', {
      content: 'the beginning',
      is_pinned: true,
      tags: ['work'],
      collection_id: 'c1',
      note: 'a note',
      metadata: { textElsewhere: true, language: 'rust' },
    });
    expect(historyRecord(long, 'the beginning and the whole rest')).toEqual({
      content: 'the beginning and the whole rest',
      content_hash: 'hash-long',
      clip_type: 'text',
      source_domain: 'desktop:linux',
      is_pinned: true,
      use_count: 1,
      collection_id: 'c1',
      tags: ['work'],
      metadata: { language: 'rust' },
      created_at: long.created_at,
      last_copied_at: long.last_copied_at,
      note: 'a note',
    });
    const picture = clip('img', {
      clip_type: 'image',
      content: 'Clipboard Image (1600x900)',
      metadata: { imageFingerprint: FP, width: 1600, height: 900, thumbnailBase64: 'AAAA' },
    });
    expect(historyRecord(picture)).toMatchObject({
      imageFingerprint: FP,
      metadata: { width: 1600, height: 900 },
    });
  });

  test('a Secret Vault item is never written', () => {
    expect(historyRecord(clip('s', { is_secret: true, content: 'ciphertext' }))).toBeNull();
  });
});

describe('import records', () => {
  const valid = {
    content: 'hello',
    content_hash: HASH,
    clip_type: 'code',
    is_pinned: true,
    use_count: 3,
    tags: ['work', 7],
    metadata: { language: 'ts', imageFingerprint: FP },
    created_at: '2026-01-01T10:00:00+01:00',
    last_copied_at: 'yesterday-ish',
  };

  test('a usable record becomes a local clip of this device, its times normalised', () => {
    expect(importedClip(valid, 2, context)).toEqual({
      id: `local_${NOW + 2}_zzzzz`,
      user_id: 'local',
      content: 'hello',
      content_hash: HASH,
      clip_type: 'code',
      source_domain: null,
      is_pinned: true,
      is_secret: false,
      secret_label: null,
      use_count: 3,
      collection_id: null,
      tags: ['work'],
      // A fingerprint in the file's metadata is not this device's picture.
      metadata: { language: 'ts' },
      created_at: '2026-01-01T09:00:00.000Z',
      last_copied_at: '2026-01-01T09:00:00.000Z',
    });
  });

  test('an image record takes the picture the host stored', () => {
    const record = {
      ...valid,
      clip_type: 'image',
      storedImage: { fingerprint: FP, width: 3000, height: 2000 },
    };
    expect(importedClip(record, 0, { ...context, userId: 'u1' })).toMatchObject({
      user_id: 'u1',
      clip_type: 'image',
      metadata: { language: 'ts', imageFingerprint: FP, width: 3000, height: 2000 },
    });
  });

  test.each([
    ['not an object', 'hello'],
    ['an array', [valid]],
    ['no text', { ...valid, content: undefined }],
    ['a text that is no string', { ...valid, content: 42 }],
    ['no content hash', { ...valid, content_hash: undefined }],
    ['a content hash that is no fingerprint', { ...valid, content_hash: 'hash-1' }],
    ['an image without its stored picture', { ...valid, clip_type: 'image' }],
    [
      'a stored picture with a bad fingerprint',
      { ...valid, clip_type: 'image', storedImage: { fingerprint: '../x', width: 1, height: 1 } },
    ],
  ])('%s is left out', (_name, record) => {
    expect(importedClip(record, 0, context)).toBeNull();
  });

  test.each([
    ['an unknown type counts as text', { clip_type: 'script' }, { clip_type: 'text' }],
    ['no tags get the desktop tag', { tags: 'work' }, { tags: ['desktop'] }],
    ['a bad use count is one', { use_count: -4 }, { use_count: 1 }],
    [
      'no times are the time of the import',
      { created_at: null, last_copied_at: 5 },
      { created_at: new Date(NOW).toISOString(), last_copied_at: new Date(NOW).toISOString() },
    ],
    ['a secret flag is not taken over', { is_secret: true }, { is_secret: false }],
  ])('%s', (_name, fields, expected) => {
    expect(importedClip({ ...valid, ...fields }, 0, context)).toMatchObject(expected);
  });
});

const at = (minute: number) => new Date(Date.UTC(2026, 0, 15, 11, minute)).toISOString();
const text = (id: string, minute: number, fields: Partial<Clip> = {}) =>
  clip(id, { content_hash: `hash-${id.split('.')[0]}`, last_copied_at: at(minute), ...fields });
const ids = (list: readonly Clip[]) => list.map((entry) => entry.id);

describe('merging an import', () => {
  test('content the list holds adds nothing; a pin or a later copy on either side is kept', () => {
    const list = [text('p', 1, { is_pinned: true }), text('a', 30), text('b', 20), text('c', 10)];
    const merge = mergeImported(list, [
      text('a.file', 5), // older: unchanged
      text('b.file', 40), // later copy time wins: b moves up
      text('c.file', 1, { is_pinned: true }), // the file's pin is kept
      text('p.file', 59), // the list's pin stays, the later time is taken
      text('d', 25),
    ]);
    expect(merge.unchanged).toBe(1);
    expect(ids(merge.updated)).toEqual(['b', 'c', 'p']);
    expect(ids(merge.added)).toEqual(['d']);
    expect(ids(merge.list)).toEqual(['p', 'c', 'b', 'a', 'd']);
    expect(merge.list.find((entry) => entry.id === 'p')).toMatchObject({
      is_pinned: true,
      last_copied_at: at(59),
    });
  });

  test('importing what the list holds again answers the same list', () => {
    const list = [text('a', 30), text('b', 20)];
    const merge = mergeImported(list, [text('a.file', 30), text('b.file', 1)]);
    expect(merge.list).toBe(list);
    expect([merge.added, merge.updated, merge.unchanged]).toEqual([[], [], 2]);
  });

  test('copies of one content within the file become one clip, and a picture is known by its stored image', () => {
    const picture = { imageFingerprint: FP };
    const list = [
      text('img', 10, { clip_type: 'image', content_hash: 'service-hash', metadata: picture }),
    ];
    const merge = mergeImported(list, [
      text('x.1', 5),
      text('x.2', 50, { is_pinned: true }),
      text('img.file', 2, { clip_type: 'image', content_hash: FP, metadata: picture }),
    ]);
    expect(merge.added).toHaveLength(1);
    expect(merge.added[0]).toMatchObject({ id: 'x.1', is_pinned: true, last_copied_at: at(50) });
    expect(merge.unchanged).toBe(1);
  });

  test('over the cap: every pinned clip and the newest unpinned ones that fit, nothing of the list pushed out', () => {
    const list = [text('a', 30), text('b', 20)];
    const merge = mergeImported(
      list,
      [text('old', 1), text('new', 50), text('mid', 25), text('pin', 0, { is_pinned: true })],
      3,
    );
    expect(ids(merge.added)).toEqual(['pin', 'new']);
    expect(merge.overCap).toBe(2);
    expect(ids(merge.list)).toEqual(['pin', 'new', 'a', 'b']);
  });
});
