// Timestamps, tokens, JSON documents and the order in which the insight tests run.
import { describe, expect, it } from 'vitest';
import { utf8Encode } from '../common/utf8';
import { base64Encode } from '../transforms/codec';
import { detectJson } from './detect-json';
import { HOSTILE_INSIGHT_TEXTS } from './hostile-values.fixture';
import { detectInsight } from './insight';
import { detectJwt } from './jwt';
import { detectTimestamp } from './timestamp';

const UTC = { locale: 'en-GB', timeZone: 'UTC' };

describe('detectTimestamp', () => {
  it.each([
    ['1000000000', 1_000_000_000_000, 's', '2001-09-09T01:46:40.000Z', ['2001', '9', '01:46:40']],
    [' 4102444800 ', 4_102_444_800_000, 's', '2100-01-01T00:00:00.000Z', ['2100', '1', '00:00:00']],
    [
      '1700000000123',
      1_700_000_000_123,
      'ms',
      '2023-11-14T22:13:20.123Z',
      ['2023', '14', '22:13:20'],
    ],
  ])('%j', (text, ms, unit, iso, localParts) => {
    const stamp = detectTimestamp(text, UTC);
    expect(stamp).toMatchObject({ kind: 'timestamp', raw: text.trim(), ms, unit, iso });
    // Month names and separators come from the locale data, so only the numbers are pinned.
    for (const part of localParts) expect(stamp?.local).toContain(part);
  });

  it('writes the local form in the given time zone', () => {
    expect(
      detectTimestamp('1000000000', { locale: 'en-GB', timeZone: 'Asia/Tokyo' })?.local,
    ).toContain('10:46:40');
  });

  it.each([
    '999999999',
    '0999999999',
    '4102444801',
    '17000000001',
    '170000000012',
    '１７００００００００',
    '1.7e9',
  ])('%j is no timestamp', (text) => {
    expect(detectTimestamp(text, UTC)).toBeNull();
  });
});

const part = (value: unknown): string =>
  base64Encode(utf8Encode(JSON.stringify(value)))
    .replace(/\+/g, '-')
    .replace(/\//g, '_')
    .replace(/=+$/, '');
const token = (payload: unknown, signature = 'c2lnbmF0dXJlLXNpZ25hdHVyZQ') =>
  `${part({ alg: 'HS256', typ: 'JWT' })}.${part(payload)}.${signature}`;

describe('detectJwt', () => {
  const now = Date.UTC(2030, 0, 1);

  it('decodes header and payload and judges the expiry against the given time', () => {
    const expired = detectJwt(token({ sub: 'ü', exp: 1_700_000_000 }), now);
    expect(expired).toEqual({
      kind: 'jwt',
      header: { alg: 'HS256', typ: 'JWT' },
      payload: { sub: 'ü', exp: 1_700_000_000 },
      expiresAt: '2023-11-14T22:13:20.000Z',
      isExpired: true,
    });
    expect(detectJwt(token({ exp: 2_000_000_000 }), now)?.isExpired).toBe(false);
    expect(detectJwt(token({ exp: '2000000000' }), now)).toMatchObject({
      expiresAt: null,
      isExpired: null,
    });
  });

  it('keeps a token with an expiry beyond any date, without a date', () => {
    expect(detectJwt(token({ exp: 1e300 }), now)).toMatchObject({
      expiresAt: null,
      isExpired: false,
    });
    expect(detectJwt(token({ exp: -1e300 }), now)).toMatchObject({
      expiresAt: null,
      isExpired: true,
    });
  });

  it.each([
    ['an array payload', token([1, 2, 3])],
    ['a null payload', token(null)],
    ['an empty signature', token({ a: 1 }, '')],
    ['four parts', `${token({ a: 1 })}.x`],
    ['a part outside base64url', token({ a: 1 }, 'sig+nature/with==padding')],
    [
      'a part with one character too many',
      `${part({ alg: 'x' })}.${part({ a: 1 })}A.${'s'.repeat(20)}`,
    ],
    ['too short', 'eyJhbGciOiJub25lIn0.e30.x'],
    ['not starting with eyJ', ` x${token({ a: 1 })}`],
  ])('rejects %s', (_name, text) => {
    expect(detectJwt(text, now)).toBeNull();
  });
});

describe('detectJson', () => {
  it('counts items and writes pretty and minified forms', () => {
    expect(detectJson(' {"b": [1, 2.0], "1": null, "b2": {}} ')).toEqual({
      kind: 'json',
      isArray: false,
      itemCount: 3,
      pretty: '{\n  "1": null,\n  "b": [\n    1,\n    2\n  ],\n  "b2": {}\n}',
      minified: '{"1":null,"b":[1,2],"b2":{}}',
    });
    expect(detectJson('[]')).toMatchObject({ isArray: true, itemCount: 0, pretty: '[]' });
    expect(detectJson('{}')).toMatchObject({ isArray: false, itemCount: 0 });
    expect(detectJson('['.repeat(256) + ']'.repeat(256))).toMatchObject({
      isArray: true,
      itemCount: 1,
    });
    expect(detectJson('["[[[[", {"a": "}}}"}]')?.itemCount).toBe(2);
  });

  it.each([
    ['mismatched brackets', '[1}'],
    ['a scalar', '"x"'],
    ['trailing comma', '[1,]'],
    ['over 100,000 characters', `[${'1,'.repeat(50_000)}1]`],
    ['nesting too deep to serialise', '['.repeat(50_000) + ']'.repeat(50_000)],
    ['nesting too deep to lay out on every render', '['.repeat(257) + ']'.repeat(257)],
  ])('rejects %s', (_name, text) => {
    expect(detectJson(text)).toBeNull();
  });
});

describe('detectInsight', () => {
  it('tries colour, timestamp, token and JSON in that order', () => {
    expect(detectInsight('#abc')?.kind).toBe('color');
    expect(detectInsight('1700000000')?.kind).toBe('timestamp');
    expect(detectInsight(token({ a: 1 }))?.kind).toBe('jwt');
    expect(detectInsight('[1]')?.kind).toBe('json');
    expect(detectInsight('abcdef', 'coolors.co')?.kind).toBe('color');
  });

  it.each([undefined, null, '', '   ', '123456', 'rgb(300, 0, 0)', 'hello'])(
    '%j has no insight',
    (text) => {
      expect(detectInsight(text)).toBeNull();
    },
  );
});

describe('detectInsight on hostile 100 kB texts', () => {
  it.each(HOSTILE_INSIGHT_TEXTS)('%s', (_name, text, kind) => {
    expect(detectInsight(text)?.kind ?? null).toBe(kind);
  });
});
