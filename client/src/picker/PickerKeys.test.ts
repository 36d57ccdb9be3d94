// The picker's keyboard map with real key presses in real Chromium, scrolling the selection into
// view, selection by the pointer and the copy button's check mark.
import { beforeEach, describe, expect, test } from 'vitest';
import { clip, mixedClips, TINY_PNG } from './clips.fixture';
import {
  advance,
  commands,
  focusedClass,
  mount,
  operations,
  page,
  selectedIndex,
  selectedRowIs,
  toasts,
  usePickerPage,
} from './pickerDriver.fixture';

usePickerPage();

describe('keyboard map', () => {
  beforeEach(() => mount());

  test('arrows and Ctrl+J/K move the selection and stop at both ends', async () => {
    expect(await focusedClass()).toBe('search-input');
    const steps: [string, number][] = [
      ['ArrowUp', 0],
      ['ArrowDown', 1],
      ['Control+j', 2],
      ['Control+Shift+J', 3],
      ['Control+k', 2],
      ['Control+K', 1],
      ['Meta+j', 1],
    ];
    for (const [key, expected] of steps) {
      await page().keyboard.press(key);
      expect([key, await selectedIndex()]).toEqual([key, expected]);
    }
    await selectedRowIs(1);
    for (let i = 0; i < 12; i += 1) await page().keyboard.press('ArrowDown');
    expect(await selectedIndex()).toBe(8);
    await selectedRowIs(8);
  });

  test('Enter copies the selected clip and hides 90 ms later; Shift+Enter keeps the window', async () => {
    await page().keyboard.press('ArrowDown');
    await page().keyboard.press('Shift+Enter');
    await advance(1000);
    expect(await commands()).toEqual(['write_clipboard_text']);
    await page().keyboard.press('ArrowUp');
    await page().keyboard.press('Enter');
    await advance(89);
    expect(await commands()).toEqual(['write_clipboard_text', 'write_clipboard_text']);
    await advance(1);
    const calls = await page().evaluate(() => globalThis.fwPicker.calls());
    expect(calls.map((call) => [call.command, ...call.args])).toEqual([
      ['write_clipboard_text', mixedClips()[1]?.content],
      ['write_clipboard_text', mixedClips()[0]?.content],
      ['hide_window'],
    ]);
    expect(await toasts()).toEqual(['Copied to system clipboard', 'Copied — ready to paste']);
  });

  test('Escape clears the query and keeps the window; the second Escape hides it', async () => {
    await page().keyboard.type('kube');
    await page().waitForFunction(
      () => document.querySelectorAll('.clip-card[data-idx]').length === 1,
    );
    await page().keyboard.press('Escape');
    expect(await page().inputValue('.search-input')).toBe('');
    expect(await commands()).toEqual([]);
    await page().keyboard.press('Escape');
    expect(await commands()).toEqual(['hide_window']);
  });

  test('Tab cycles the tabs forward, back to "All" after the vault, Shift+Tab back; the focus stays', async () => {
    const seen: string[] = [];
    for (const key of ['Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab']) {
      await page().keyboard.press(key);
      seen.push(await page().evaluate(() => globalThis.fwPicker.state().filter));
    }
    expect(seen).toEqual([
      ...['pinned', 'component', 'code', 'image', 'link', 'secret', 'all'],
      ...['secret', 'link'],
    ]);
    expect(await focusedClass()).toBe('search-input');
    await page().keyboard.press('Tab');
    await page().waitForSelector('.tab-btn.active >> text=Secret Vault');
  });

  test('handled keys have their default suppressed; typing is left alone', async () => {
    await page().evaluate(() => {
      const seen: string[] = [];
      (globalThis as unknown as { seen: string[] }).seen = seen;
      window.addEventListener('keydown', (event) => {
        seen.push(`${event.key}:${event.defaultPrevented}`);
      });
    });
    for (const key of ['ArrowDown', 'Control+k', 'Tab', 'a', 'Enter'])
      await page().keyboard.press(key);
    const seen = await page().evaluate(() => (globalThis as unknown as { seen: string[] }).seen);
    expect(seen.filter((entry) => !entry.startsWith('Control:'))).toEqual([
      'ArrowDown:true',
      'k:true',
      'Tab:true',
      'a:false',
      // The query "a" leaves clips, so Enter copies one.
      'Enter:true',
    ]);
  });

  test('on an empty list Down stays at 0 and Enter does nothing', async () => {
    await page().keyboard.type('nothing matches this');
    await page().waitForSelector('.empty-state');
    await page().keyboard.press('ArrowDown');
    await page().keyboard.press('Enter');
    expect(await selectedIndex()).toBe(0);
    await advance(1000);
    expect(await commands()).toEqual([]);
  });

  test('while a vault sheet is open the arrows, Enter and Escape do not reach the picker', async () => {
    await mount({ withVault: true });
    await page().evaluate(() => globalThis.fwPicker.setSheetOpen(true));
    for (const key of ['ArrowDown', 'Enter', 'Escape', 'Tab']) await page().keyboard.press(key);
    expect(await selectedIndex()).toBe(0);
    expect(await commands()).toEqual([]);
    await page().evaluate(() => globalThis.fwPicker.setSheetOpen(false));
    await page().keyboard.press('ArrowDown');
    expect(await selectedIndex()).toBe(1);
  });
});

describe('pin, trash and the full preview from the keyboard', () => {
  test('Ctrl+P pins and Delete trashes the selected clip; Delete before text in the query edits it', async () => {
    await mount({ withSync: true });
    await page().keyboard.press('ArrowDown');
    await page().keyboard.press('Control+p');
    await page().keyboard.press('Delete');
    expect(await operations()).toEqual(['togglePin code', 'trashClip code']);
    await page().keyboard.type('ab');
    await page().keyboard.press('ArrowLeft');
    await page().keyboard.press('Delete');
    expect(await page().inputValue('.search-input')).toBe('a');
    expect(await operations()).toEqual(['togglePin code', 'trashClip code']);
  });

  const preview = () =>
    page().evaluate(() => {
      const shown = document.querySelector('.fw-preview');
      if (!shown) return null;
      const text = shown.querySelector('pre');
      return {
        caption: shown.querySelector('.fw-preview-caption')?.textContent,
        text: text?.textContent ?? null,
        whiteSpace: text ? getComputedStyle(text).whiteSpace : null,
        image: shown.querySelector('img')?.getAttribute('src') ?? null,
      };
    });

  test('Space and the right arrow show the whole clip; Esc, Space and the left arrow close it', async () => {
    await mount();
    await page().keyboard.press(' ');
    expect(await preview()).toEqual({
      caption: 'Text · 2 lines · 44 characters',
      text: mixedClips()[0]?.content,
      whiteSpace: 'pre-wrap',
      image: null,
    });
    // The preview follows the selection.
    await page().keyboard.press('ArrowDown');
    expect((await preview())?.text).toBe(mixedClips()[1]?.content);
    await page().keyboard.press('Escape');
    expect(await preview()).toBeNull();
    await page().keyboard.press('ArrowDown');
    await page().keyboard.press('ArrowDown');
    await page().keyboard.press('ArrowRight');
    expect(await preview()).toMatchObject({ caption: 'Image · 2 × 2', image: TINY_PNG });
    await page().keyboard.press('ArrowLeft');
    expect(await preview()).toBeNull();
    await page().keyboard.press('ArrowRight');
    await page().keyboard.press(' ');
    expect(await preview()).toBeNull();
    // Neither Escape closing the preview nor anything else hid the window.
    expect(await commands()).toEqual([]);
    expect(await page().inputValue('.search-input')).toBe('');
  });

  test('no preview of a secret; Space in a query is a space', async () => {
    await mount();
    for (let i = 0; i < 8; i += 1) await page().keyboard.press('ArrowDown');
    await page().keyboard.press('ArrowRight');
    expect(await preview()).toBeNull();
    await page().keyboard.press('Escape');
    await page().keyboard.type('kube');
    await page().keyboard.press(' ');
    expect(await page().inputValue('.search-input')).toBe('kube ');
    expect(await preview()).toBeNull();
  });
});

describe('pointer and scrolling', () => {
  const many = Array.from({ length: 60 }, (_, i) => clip(`c${i}`, { content: `clip number ${i}` }));

  const rowInView = (index: number) =>
    page().evaluate((i) => {
      const list = document.querySelector('.clip-list')?.getBoundingClientRect();
      const row = document.querySelector(`[data-idx="${i}"]`)?.getBoundingClientRect();
      return !!list && !!row && row.top >= list.top - 0.5 && row.bottom <= list.bottom + 0.5;
    }, index);

  test('the selected row is scrolled into view at the nearest edge, down and back up', async () => {
    await mount({ clips: many });
    expect(await rowInView(30)).toBe(false);
    for (let i = 0; i < 30; i += 1) await page().keyboard.press('ArrowDown');
    await selectedRowIs(30);
    await page().waitForFunction(() => {
      const list = document.querySelector('.clip-list')?.getBoundingClientRect();
      const row = document.querySelector('[data-idx="30"]')?.getBoundingClientRect();
      // Nearest edge going down: the row sits at the bottom of the list.
      return !!list && !!row && Math.abs(row.bottom - list.bottom) < 12;
    });
    for (let i = 0; i < 30; i += 1) await page().keyboard.press('ArrowUp');
    await selectedRowIs(0);
    await page().waitForFunction(() => document.querySelector('.clip-list')?.scrollTop === 0);
  });

  test('moving the pointer over a row selects it; keyboard scrolling under a resting pointer does not', async () => {
    await mount({ clips: many });
    const box = await page().locator('[data-idx="2"]').boundingBox();
    if (!box) throw new Error('row 2 not laid out');
    await page().mouse.move(box.x + box.width / 3, box.y + box.height / 2);
    await page().mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await selectedRowIs(2);
    for (let i = 0; i < 20; i += 1) await page().keyboard.press('ArrowDown');
    await selectedRowIs(22);
    await page().waitForFunction(() => (document.querySelector('.clip-list')?.scrollTop ?? 0) > 0);
    expect(await selectedIndex()).toBe(22);
    await page().mouse.move(0, 0);
  });

  test('a row click copies it; the copy button shows a check mark for 1200 ms', async () => {
    await mount({ hideOnCopy: false });
    await page().click('[data-idx="2"] .clip-content');
    expect(await commands()).toEqual(['write_clipboard_text']);
    await page().waitForSelector('[data-idx="2"] .row-actions .lucide-check');
    await advance(1199);
    expect(await page().$('[data-idx="2"] .row-actions .lucide-check')).not.toBeNull();
    await advance(1);
    await page().waitForSelector('[data-idx="2"] .row-actions .lucide-copy');
    await page().click('[data-idx="0"] button[aria-label="Copy clip"]');
    await page().waitForSelector('[data-idx="0"] .row-actions .lucide-check');
    expect(await focusedClass()).toBe('search-input');
  });
});
