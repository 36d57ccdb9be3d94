// The classification of copied texts and sources, as one table of edge cases.
import { describe, expect, test } from 'vitest';
import { isBrowserSource, isCodeText, isLinkText } from '.';

const longUrl = (length: number) => `https://example.com/${'a'.repeat(length - 20)}`;

describe('isLinkText', () => {
  test.each([
    ['https://example.com/path?q=1', true],
    ['  HTTP://Example.com  ', true],
    ['https://', false],
    ['https://example.com/a b', false],
    ['ftp://example.com', false],
    ['see https://example.com', false],
    [longUrl(2047), true],
    [longUrl(2048), false],
  ])('%j → %s', (text, expected) => {
    expect(isLinkText(text)).toBe(expected);
  });
});

describe('isCodeText', () => {
  test.each([
    // Shorter than 12 characters is never code.
    ['git status -s', true],
    ['git status', false],
    ['SELECT * FROM t', true],
    ['select * from t', false],
    // A single line ending in ";" is code only when it begins with a listed command; the
    // single-line list lacks the language keywords, "pnpm " and "CREATE ".
    ['hello there, friend;', false],
    ['const answer = 42;', false],
    ['pnpm install left-pad', false],
    ['CREATE TABLE users (id int)', false],
    ['export API_URL=https://x.test', true],
    ['export apiUrl=https://x.test', false],
    ['export =value here', false],
    // Multi-line: a listed keyword at a line start, a line ending in a brace or semicolon, an
    // arrow before a brace, a shebang.
    ['first line of notes\nsecond one;', true],
    ['some notes here\n  pnpm install', true],
    ['a plain paragraph\nwith two lines', false],
    ['items.map(x =>\n  {', true],
    ['#!/bin/sh\necho hi there', true],
    ['note: call it\nCREATE INDEX i', true],
    ['shopping list\n- eggs {large}   ', true],
    ['Import the data\nthen export it', false],
  ])('%j → %s', (text, expected) => {
    expect(isCodeText(text)).toBe(expected);
  });
});

describe('isBrowserSource', () => {
  test.each([
    ['app:google chrome', true],
    ['App:Google Chrome', true],
    ['APP:BRAVE', true],
    ['app:firefox', false],
    ['desktop:linux', false],
    ['app:chromium-browser', false],
    [null, false],
    [undefined, false],
  ])('%j → %s', (source, expected) => {
    expect(isBrowserSource(source)).toBe(expected);
  });
});
