// The row's small texts: relative time, source labels and snippet titles.
import { describe, expect, test } from 'vitest';
import { relativeTime } from './relativeTime';
import { snippetTitle } from './snippetTitle';
import { sourceLabel } from './sourceLabel';

const NOW = Date.UTC(2026, 0, 15, 12, 0, 0);
const ago = (seconds: number) => new Date(NOW - seconds * 1000).toISOString();

describe('relativeTime', () => {
  test.each<[string, { last_copied_at: string; created_at: string }, string]>([
    ['59 s', { last_copied_at: ago(59), created_at: '' }, 'just now'],
    ['60 s', { last_copied_at: ago(60), created_at: '' }, '1m'],
    ['59 min 59 s', { last_copied_at: ago(3599), created_at: '' }, '59m'],
    ['one hour', { last_copied_at: ago(3600), created_at: '' }, '1h'],
    ['just under a day', { last_copied_at: ago(86399), created_at: '' }, '23h'],
    ['exactly 24 h', { last_copied_at: ago(86400), created_at: '' }, '1d'],
    ['ten days', { last_copied_at: ago(864000), created_at: '' }, '10d'],
    ['in the future', { last_copied_at: ago(-3600), created_at: '' }, 'just now'],
    [
      'digits are epoch milliseconds',
      { last_copied_at: String(NOW - 7200_000), created_at: '' },
      '2h',
    ],
    ['unparseable', { last_copied_at: 'yesterday-ish', created_at: ago(7200) }, 'now'],
    ['falls back to created_at', { last_copied_at: '', created_at: ago(120) }, '2m'],
    ['no time at all', { last_copied_at: '', created_at: '' }, 'now'],
  ])('%s', (_name, times, expected) => {
    expect(relativeTime(times, NOW)).toBe(expected);
  });
});

describe('sourceLabel', () => {
  test.each<[string | null, string | null, boolean]>([
    ['app:Google Chrome', 'Google Chrome', true],
    ['APP:Slack', 'Slack', true],
    ['terminal:  zsh ', 'Terminal (zsh)', true],
    ['terminal:', 'Terminal', true],
    ['Terminal:   ', 'Terminal', true],
    ['desktop:linux', 'Linux Desktop', true],
    ['desktop:MACOS', 'macOS Desktop', true],
    ['desktop:Windows', 'Windows Desktop', true],
    ['desktop:FreeBSD', 'freebsd Desktop', true],
    ['desktop:constructor', 'constructor Desktop', true],
    ['GitHub.com', 'GitHub.com', false],
    ['', null, false],
    [null, null, false],
  ])('%s', (source, text, app) => {
    const label = sourceLabel(source);
    expect(label && { text: label.text, app: label.app }).toEqual(
      text === null ? null : { text, app },
    );
  });
});

describe('snippetTitle', () => {
  test.each<[string, string]>([
    ['<button>  Sign up </button>', 'Sign up </button>'],
    ['<DIV-X2>Card', 'Card'],
    ['<my-card>\n  Pricing', 'Pricing'],
    ['<div class="a">Card', '<div class="a">Card'],
    ['<div><span>x</span>', '<span>x</span>'],
    ['<1a>text', '<1a>text'],
    ['plain text', 'plain text'],
    ['<section>   ', 'UI Component Snip'],
    ['', 'UI Component Snip'],
  ])('%j', (content, title) => {
    expect(snippetTitle(content)).toBe(title);
  });
});
