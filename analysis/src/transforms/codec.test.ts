// The hand-written Base64 codecs must agree with the platform's atob and btoa.
import { describe, expect, it } from 'vitest';
import { base64DecodeForgiving, base64Encode } from './codec';

interface Platform {
  atob(data: string): string;
  btoa(data: string): string;
}
const platform = globalThis as unknown as Platform;

describe('base64', () => {
  const latin1 = (bytes: Uint8Array): string => String.fromCharCode(...bytes);

  it('encodes like btoa', () => {
    for (const text of ['', 'f', 'fo', 'foo', 'foob', '\u00ff\u0000\u0080']) {
      const bytes = Uint8Array.from(text, (ch) => ch.charCodeAt(0));
      expect(base64Encode(bytes)).toBe(platform.btoa(text));
    }
  });

  it.each([
    'Zm9v',
    'Zm9vYg',
    'Zm9vYg==',
    'Zm9vYmE=',
    ' Zm 9v\nYg ',
    'Zm9vY',
    'Zm9v=',
    'Zm==9v',
    'Zm9v*',
    'Zg',
    'Zh==',
    '',
    '====',
  ])('decodes %j like atob, failures included', (data) => {
    let expected: string | null;
    try {
      expected = platform.atob(data);
    } catch {
      expected = null;
    }
    const decoded = base64DecodeForgiving(data);
    expect(decoded && latin1(decoded)).toBe(expected);
  });
});
