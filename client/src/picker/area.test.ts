// The picker's actions against a recording host and a manual clock: what each copy writes and
// shows, the copied mark, the hide delays, failures, and the window coming up.
import { describe, expect, test } from 'vitest';
import type { Clip } from '../records';
import { createStore } from '../state';
import { defaultClientConfig, type ClientConfig } from '../storage';
import { fakeHost, manualTimers } from '../test-support';
import {
  COPIED_MARK_MS,
  createPicker,
  FOCUS_AFTER_SHOWN_MS,
  HIDE_AFTER_COPY_MS,
  HIDE_AFTER_TRANSFORM_MS,
  PASTE_FAILED,
  type PickerDeps,
} from './area';
import { clip, TINY_PNG } from './clips.fixture';

const OTHER_PNG = 'data:image/png;base64,AAAA';

function setUp(config: Partial<ClientConfig> = {}, extra: Partial<PickerDeps> = {}) {
  const host = fakeHost();
  const timers = manualTimers();
  const toasts: string[] = [];
  const settings = createStore<ClientConfig>({ ...defaultClientConfig(), ...config });
  const clips = createStore<readonly Clip[]>([]);
  const picker = createPicker({
    host,
    timers,
    config: settings,
    clips,
    collections: () => [],
    showToast: (text) => toasts.push(text),
    ...extra,
  });
  const hides = () => host.commandNames().filter((name) => name === 'hide_window').length;
  return { host, timers, toasts, settings, clips, picker, hides };
}

const text = clip('t', { content: '  two words ' });
const image = (metadata: Clip['metadata']) =>
  clip('img', { clip_type: 'image', content: 'Clipboard Image (2x2)', metadata });
const component = (metadata: Clip['metadata'], content = '<div>Card</div>') =>
  clip('snip', { clip_type: 'component', content, metadata });

describe('copyClip', () => {
  test('Enter: text as it is, toast, check mark for 1200 ms, hidden 90 ms later', async () => {
    const { host, timers, toasts, picker, hides } = setUp();
    await picker.copyClip(text, { shift: false });
    expect(host.clipboardText).toBe('  two words ');
    expect(toasts).toEqual(['Copied — ready to paste']);
    expect(picker.state.get().copiedClipId).toBe('t');
    await timers.advance(HIDE_AFTER_COPY_MS - 1);
    expect(hides()).toBe(0);
    await timers.advance(1);
    expect(hides()).toBe(1);
    await timers.advance(COPIED_MARK_MS - HIDE_AFTER_COPY_MS - 1);
    expect(picker.state.get().copiedClipId).toBe('t');
    await timers.advance(1);
    expect(picker.state.get().copiedClipId).toBeNull();
  });

  test('Shift keeps the window shown even with hide-on-copy on; hide-on-copy off never hides', async () => {
    const shifted = setUp();
    await shifted.picker.copyClip(text, { shift: true });
    expect(shifted.toasts).toEqual(['Copied to system clipboard']);
    await shifted.timers.advance(5000);
    expect(shifted.hides()).toBe(0);

    const kept = setUp({ hideOnCopy: false });
    await kept.picker.copyClip(text, { shift: false });
    await kept.timers.advance(5000);
    expect(kept.hides()).toBe(0);
  });

  test('a second copy moves the mark and clears it 1200 ms after itself', async () => {
    const { timers, picker } = setUp({ hideOnCopy: false });
    await picker.copyClip(text, { shift: false });
    await timers.advance(1000);
    await picker.copyClip(clip('u'), { shift: false });
    await timers.advance(COPIED_MARK_MS - 1);
    expect(picker.state.get().copiedClipId).toBe('u');
    await timers.advance(1);
    expect(picker.state.get().copiedClipId).toBeNull();
  });

  test.each<[string, Clip, boolean, { image?: string; text?: string; toast: string }]>([
    [
      'image, full picture first',
      image({ imageBase64: TINY_PNG, thumbnailBase64: OTHER_PNG }),
      false,
      { image: TINY_PNG, toast: 'Image copied — ready to paste' },
    ],
    [
      'image with Shift',
      image({ thumbnailBase64: OTHER_PNG }),
      true,
      { image: OTHER_PNG, toast: 'Image copied to clipboard' },
    ],
    [
      'image without data copies its text',
      image(null),
      false,
      { text: 'Clipboard Image (2x2)', toast: 'Copied — ready to paste' },
    ],
    [
      'component, thumbnail first',
      component({ imageBase64: TINY_PNG, thumbnailBase64: OTHER_PNG }),
      false,
      { image: OTHER_PNG, toast: 'Copied UI Snip PNG — paste into ChatGPT, Gemini or Slack' },
    ],
    [
      'component without a picture copies HTML+CSS',
      component({ componentHtml: '<p onclick="x()">Hi</p>', componentCss: '.a{}' }),
      false,
      { text: '<style>\n.a{}\n</style>\n\n<p>Hi</p>', toast: 'Copied UI Snip HTML+CSS' },
    ],
    [
      'component without markup copies its content',
      component(null),
      true,
      { text: '<div>Card</div>', toast: 'Copied UI Snip HTML+CSS' },
    ],
  ])('%s', async (_name, subject, shift, expected) => {
    const { host, toasts, picker } = setUp();
    await picker.copyClip(subject, { shift });
    expect({ image: host.clipboardImage, text: host.clipboardText }).toEqual({
      image: expected.image ?? null,
      text: expected.text ?? null,
    });
    expect(toasts).toEqual([expected.toast]);
    expect(picker.state.get().copiedClipId).toBe(subject.id);
  });

  test('a failed write shows its message or the fallback; no mark, no hide', async () => {
    const { host, timers, toasts, picker, hides } = setUp();
    host.failures.set('write_clipboard_text', 'Failed to copy text: clipboard busy');
    await picker.copyClip(text, { shift: false });
    host.failures.set('write_clipboard_image', '');
    await picker.copyClip(image({ imageBase64: TINY_PNG }), { shift: false });
    await timers.advance(5000);
    expect(toasts).toEqual(['Failed to copy text: clipboard busy', 'Could not write to clipboard']);
    expect(picker.state.get().copiedClipId).toBeNull();
    expect(hides()).toBe(0);
  });

  test('a secret opens the vault and is never written; without the vault nothing happens', async () => {
    const opened: string[] = [];
    const secret = clip('s', { is_secret: true, content: 'enc:v2:abc' });
    const withVault = setUp({}, { openSecret: (c) => opened.push(c.id) });
    await withVault.picker.copyClip(secret, { shift: false });
    expect(opened).toEqual(['s']);
    expect(withVault.picker.opensSecrets).toBe(true);

    const without = setUp();
    await without.picker.copyClip(secret, { shift: false });
    expect(without.picker.opensSecrets).toBe(false);
    for (const run of [withVault, without]) {
      expect(run.host.commandNames()).toEqual([]);
      expect(run.toasts).toEqual([]);
      expect(run.picker.state.get().copiedClipId).toBeNull();
    }
  });
});

describe('pasting into the previous window after Enter', () => {
  const pastes = (names: string[]) =>
    names.filter((name) => name === 'paste_into_previous_window').length;

  test('Enter copies, hides 90 ms later and only then pastes, hide-on-copy off or not', async () => {
    const { host, timers, picker } = setUp({ pasteAfterCopy: true, hideOnCopy: false });
    await picker.copyClip(text, { shift: false, enter: true });
    await timers.advance(HIDE_AFTER_COPY_MS - 1);
    expect(host.commandNames()).toEqual(['write_clipboard_text']);
    await timers.advance(1);
    expect(host.commandNames()).toEqual([
      'write_clipboard_text',
      'hide_window',
      'paste_into_previous_window',
    ]);
  });

  test.each<[string, Partial<ClientConfig>, { shift: boolean; enter?: boolean }]>([
    ['Shift+Enter', { pasteAfterCopy: true }, { shift: true, enter: true }],
    ['a row click or the copy button', { pasteAfterCopy: true }, { shift: false }],
    ['Enter with the setting off', {}, { shift: false, enter: true }],
  ])('%s copies without pasting', async (_name, config, options) => {
    const { host, timers, picker } = setUp(config);
    await picker.copyClip(text, options);
    await timers.advance(5000);
    expect(host.clipboardText).toBe('  two words ');
    expect(pastes(host.commandNames())).toBe(0);
  });

  test('a failed paste shows its message, or the fallback when it has none', async () => {
    const { host, timers, toasts, picker } = setUp({ pasteAfterCopy: true });
    host.failures.set(
      'paste_into_previous_window',
      'Failed to paste: the window that had the input focus is gone',
    );
    await picker.copyClip(text, { shift: false, enter: true });
    await timers.advance(HIDE_AFTER_COPY_MS);
    host.failures.set('paste_into_previous_window', '');
    await picker.copyClip(text, { shift: false, enter: true });
    await timers.advance(HIDE_AFTER_COPY_MS);
    expect(toasts).toEqual([
      'Copied — ready to paste',
      'Failed to paste: the window that had the input focus is gone',
      'Copied — ready to paste',
      PASTE_FAILED,
    ]);
  });

  test('the window shown again before the hide cancels the paste with it', async () => {
    const { host, timers, picker } = setUp({ pasteAfterCopy: true });
    await picker.copyClip(text, { shift: false, enter: true });
    await timers.advance(HIDE_AFTER_COPY_MS - 10);
    picker.pickerShown();
    await timers.advance(5000);
    expect(host.commandNames()).toEqual(['write_clipboard_text']);
  });
});

describe('component copies', () => {
  const markup = {
    componentHtml: '<div class="fw-1">Hi</div>',
    componentCss: '.fw-1 { padding: 8px 16px; }',
  };

  test.each<
    [
      string,
      Clip,
      'png' | 'html' | 'jsx' | 'tailwind',
      { image?: string; text?: string | RegExp; toasts: string[]; marked: boolean },
    ]
  >([
    [
      'png with a picture',
      component({ ...markup, imageBase64: TINY_PNG }),
      'png',
      {
        image: TINY_PNG,
        toasts: ['Copied UI Snip PNG — paste directly into AI chat!'],
        marked: true,
      },
    ],
    [
      'png without one falls back to HTML+CSS, unmarked',
      component(markup),
      'png',
      {
        text: /<div class="fw-1">Hi<\/div>$/,
        toasts: ['No PNG snapshot saved — copying HTML+CSS instead'],
        marked: false,
      },
    ],
    [
      'html',
      component(markup),
      'html',
      { text: /^<style>/, toasts: ['Copied UI Snip as HTML'], marked: true },
    ],
    [
      'jsx of nothing is the empty component frame, never the content',
      component(null),
      'jsx',
      {
        text: /^export function SnippedComponent\(\) \{/,
        toasts: ['Copied UI Snip as JSX'],
        marked: true,
      },
    ],
    [
      'tailwind',
      component(markup),
      'tailwind',
      {
        text: '<div class="py-2 px-4">Hi</div>',
        toasts: ['Copied UI Snip as TAILWIND'],
        marked: true,
      },
    ],
    [
      'tailwind without markup copies the content',
      component(null),
      'tailwind',
      { text: '<div>Card</div>', toasts: ['Copied UI Snip as TAILWIND'], marked: true },
    ],
  ])('%s', async (_name, subject, format, expected) => {
    const { host, toasts, picker, timers, hides } = setUp();
    await picker.copySnippet(subject, format);
    if (expected.image) expect(host.clipboardImage).toBe(expected.image);
    if (expected.text instanceof RegExp) expect(host.clipboardText).toMatch(expected.text);
    else if (expected.text) expect(host.clipboardText).toBe(expected.text);
    expect(toasts).toEqual(expected.toasts);
    expect(picker.state.get().copiedClipId).toBe(expected.marked ? 'snip' : null);
    await timers.advance(5000);
    expect(hides()).toBe(0);
  });

  test('a failed write shows its message, or the general one', async () => {
    const { host, toasts, picker } = setUp();
    host.failures.set('write_clipboard_text', '');
    await picker.copySnippet(component(markup), 'html');
    host.failures.set('write_clipboard_image', 'Invalid image data: bad');
    await picker.copySnippet(component({ imageBase64: TINY_PNG }), 'png');
    expect(toasts).toEqual(['Failed to copy UI Snip', 'Invalid image data: bad']);
    expect(picker.state.get().copiedClipId).toBeNull();
  });
});

describe('transform action', () => {
  test('copies the result, names the transform, hides 120 ms later; the clip is unchanged', async () => {
    const { host, toasts, picker, timers, hides } = setUp();
    const subject = clip('t', { content: 'make me loud' });
    await picker.copyTransformed(subject, { id: 'uppercase', label: 'UPPERCASE', group: 'case' });
    expect(host.clipboardText).toBe('MAKE ME LOUD');
    expect(toasts).toEqual(['Copied (UPPERCASE)']);
    expect(subject.content).toBe('make me loud');
    await timers.advance(HIDE_AFTER_TRANSFORM_MS - 1);
    expect(hides()).toBe(0);
    await timers.advance(1);
    expect(hides()).toBe(1);
  });

  test('a failing transform shows its error and writes nothing; a failed write its own message', async () => {
    const { host, toasts, picker } = setUp({ hideOnCopy: false });
    await picker.copyTransformed(clip('bad', { content: '%E0%A4%A' }), {
      id: 'url_decode',
      label: 'URL Decode',
      group: 'dev',
    });
    expect(host.commandNames()).toEqual([]);
    expect(toasts).toHaveLength(1);
    expect(toasts[0]).not.toBe('');
    host.failures.set('write_clipboard_text', 'busy');
    await picker.copyTransformed(clip('ok'), {
      id: 'lowercase',
      label: 'lowercase',
      group: 'case',
    });
    expect(toasts[1]).toBe('Failed to copy transformed text');
  });
});

describe('selection and the window coming up', () => {
  test('query, filter and active collection changes send the selection back to the first row', () => {
    const { picker, settings } = setUp();
    const selectedAfter = (change: () => void) => {
      picker.select(3);
      change();
      return picker.state.get().selectedIndex;
    };
    expect(selectedAfter(() => picker.setQuery('ab'))).toBe(0);
    expect(selectedAfter(() => picker.setQuery('ab'))).toBe(3);
    expect(selectedAfter(() => picker.setFilter('code'))).toBe(0);
    expect(selectedAfter(() => settings.update((c) => ({ ...c, activeCollectionId: 'c1' })))).toBe(
      0,
    );
    expect(selectedAfter(() => settings.update((c) => ({ ...c, hideOnCopy: false })))).toBe(3);
  });

  test('query and filter changes close the preview; moving the selection keeps it', () => {
    const { picker } = setUp();
    picker.openPreview();
    picker.select(2);
    expect(picker.state.get().previewOpen).toBe(true);
    picker.setQuery('ab');
    expect(picker.state.get().previewOpen).toBe(false);
    picker.openPreview();
    picker.setFilter('code');
    expect(picker.state.get().previewOpen).toBe(false);
  });

  test('"picker-shown": newest unpinned row, preview closed, focus 20 ms later, a silent sync; query and filter stay', async () => {
    const syncs: { withMessages: boolean }[] = [];
    const { picker, timers, clips } = setUp(
      {},
      { syncNow: async (options) => void syncs.push(options) },
    );
    clips.update(() => [
      clip('pinned-a', { clip_type: 'code', content: 'npm ci', is_pinned: true }),
      clip('pinned-b', { clip_type: 'code', content: 'npm test', is_pinned: true }),
      clip('newest', { clip_type: 'code', content: 'npm run build' }),
      clip('older', { clip_type: 'code', content: 'npm run lint' }),
    ]);
    picker.setQuery('npm');
    picker.setFilter('code');
    picker.select(3);
    picker.openPreview();
    picker.pickerShown();
    expect(picker.state.get()).toMatchObject({
      selectedIndex: 2,
      previewOpen: false,
      query: 'npm',
      filter: 'code',
    });
    expect(picker.listed()[2]?.id).toBe('newest');
    expect(syncs).toEqual([{ withMessages: false }]);
    await timers.advance(FOCUS_AFTER_SHOWN_MS - 1);
    expect(picker.state.get().focusRequests).toBe(0);
    await timers.advance(1);
    expect(picker.state.get().focusRequests).toBe(1);
  });

  test('"picker-shown" with only pinned clips listed, or none, selects the first row', () => {
    const { picker, clips } = setUp();
    picker.select(1);
    picker.pickerShown();
    expect(picker.state.get().selectedIndex).toBe(0);
    clips.update(() => [clip('p', { is_pinned: true }), clip('q', { is_pinned: true })]);
    picker.select(1);
    picker.pickerShown();
    expect(picker.state.get().selectedIndex).toBe(0);
  });

  test('a dismissed note about an expired held-back secret does not come back', () => {
    const { picker } = setUp();
    picker.secretExpired('AWS Key', false);
    picker.dismissExpiredSecret();
    picker.pickerShown();
    expect(picker.state.get().expiredSecret).toBeNull();
  });

  test('the window shown again within the hide delay of a copy stays shown', async () => {
    const { picker, timers, hides } = setUp();
    await picker.copyClip(text, { shift: false });
    await timers.advance(HIDE_AFTER_COPY_MS / 2);
    picker.pickerShown();
    await timers.advance(5000);
    expect(hides()).toBe(0);
  });

  test('dispose ends the pending timers', async () => {
    const { picker, timers, hides } = setUp();
    await picker.copyClip(text, { shift: false });
    picker.pickerShown();
    picker.dispose();
    expect(timers.pending).toBe(0);
    await timers.advance(5000);
    expect(hides()).toBe(0);
  });
});
