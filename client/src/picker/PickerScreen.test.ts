// The picker screen in real Chromium: banners and empty states by condition, the row lines and the
// controls each area brings, tooltips, the language badge in both themes, the transform bar and
// the window coming up.
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { clip, WORK } from './clips.fixture';
import type { MountOptions } from './pickerPage.fixture';
import {
  advance,
  commands,
  focusedClass,
  mount,
  operations,
  page,
  selectedRowIs,
  texts,
  toasts,
  usePickerPage,
} from './pickerDriver.fixture';

usePickerPage();

describe('banners and empty states', () => {
  const pending = {
    plaintext: 'ghp_x',
    label: 'GitHub Token',
    kind: 'token' as const,
    sourceDomain: null,
  };

  test.each<[string, Partial<MountOptions>, string[]]>([
    ['signed out', {}, ['Not signed in — clips are saved locally only']],
    [
      'session expired',
      { signedIn: true, sessionExpired: true },
      ['Cloud session expired — sign in to push Desktop clips to Dashboard'],
    ],
    ['signed in', { signedIn: true }, []],
    [
      'a pending secret comes first',
      { pendingSecret: pending },
      [
        'Detected GitHub Token (blocked from plaintext)',
        'Not signed in — clips are saved locally only',
      ],
    ],
    [
      'a secret that expired unsaved',
      { signedIn: true, expiredSecret: 'AWS Key' },
      ['AWS Key expired unsaved after 3 minutes — copy it again'],
    ],
    [
      'a newer pending secret in its place',
      { signedIn: true, expiredSecret: 'AWS Key', pendingSecret: pending },
      ['Detected GitHub Token (blocked from plaintext)'],
    ],
  ])('%s', async (_name, options, expected) => {
    await mount(options);
    expect(await texts('.vault-bar .fw-bar-text')).toEqual(expected);
  });

  test('the pending secret saves and drops only through the areas that are there', async () => {
    const pendingOptions = { signedIn: true, pendingSecret: pending };
    await mount(pendingOptions);
    expect(await page().$$('.vault-bar .fw-bar-btn')).toHaveLength(0);
    await mount({ ...pendingOptions, withVault: true });
    await page().click('text=Save to Secret Vault');
    await page().click('button[aria-label="Dismiss detected secret"]');
    await page().waitForFunction(() => document.querySelector('.vault-bar') === null);
    expect(await operations()).toEqual(['savePendingSecret']);
  });

  test('the vault tab: locked, then unlocked with its Lock button', async () => {
    await mount({ signedIn: true, withVault: true });
    await page().keyboard.press('Tab');
    for (let i = 0; i < 5; i += 1) await page().keyboard.press('Tab');
    await page().waitForSelector('.vault-bar');
    expect(await texts('.vault-bar')).toEqual([
      'Zero-Knowledge Secret Vault · Click any secret to unlock locally',
    ]);
    await mount({ signedIn: true, withVault: true, vaultUnlocked: true });
    for (let i = 0; i < 6; i += 1) await page().keyboard.press('Tab');
    await page().click('.vault-bar.unlocked button');
    expect(await texts('.vault-bar.unlocked .fw-bar-text')).toEqual([
      'Zero-Knowledge Secret Vault Unlocked (15m auto-lock)',
    ]);
    expect(await operations()).toEqual(['lockVault false']);
  });

  test.each<[string, Partial<MountOptions>, string | null, string[]]>([
    [
      'nothing copied, signed out',
      { clips: [] },
      null,
      [
        'Copy anything from Terminal or any app',
        'Local capture is active right now. Open Settings to sign in and sync across Chrome, Firefox, and Web.',
        'Sign In to Sync Cloud',
      ],
    ],
    [
      'nothing copied, signed in',
      { clips: [], signedIn: true },
      null,
      [
        'Copy anything from Terminal or any app',
        'Every text snippet, command, UI snip, or screenshot syncs live with your Browser Extension & Web Dashboard.',
      ],
    ],
    [
      'an empty vault',
      { clips: [], signedIn: true },
      'secret',
      [
        'No items in your Secret Vault yet',
        'Store passwords, API keys, JWTs, and .env secrets encrypted locally from the Web Dashboard.',
      ],
    ],
    [
      'no match',
      { signedIn: true },
      'query',
      [
        'No matching clips',
        'Every text snippet, command, UI snip, or screenshot syncs live with your Browser Extension & Web Dashboard.',
      ],
    ],
  ])('empty state: %s', async (_name, options, step, expected) => {
    await mount(options);
    if (step === 'secret') for (let i = 0; i < 6; i += 1) await page().keyboard.press('Tab');
    if (step === 'query') await page().keyboard.type('zzzz');
    await page().waitForSelector('.empty-state');
    const shown = await page().$$eval(
      '.empty-state .fw-empty-title, .empty-state p, .empty-state button',
      (nodes) => nodes.map((node) => node.textContent ?? ''),
    );
    expect(shown).toEqual(expected);
    const icon = step === 'secret' ? '.lucide-lock' : '.lucide-terminal';
    expect(await page().$(`.empty-state ${icon}`)).not.toBeNull();
  });

  test('"Sign In" opens the settings screen', async () => {
    await mount({ clips: [] });
    await page().click('.vault-bar >> text=Sign In');
    expect(await page().evaluate(() => globalThis.fwPicker.screen())).toBe('settings');
  });
});

describe('rows', () => {
  // Tall enough for the whole mixed list: the list builds only the rows in view.
  beforeAll(() => page().setViewportSize({ width: 580, height: 1100 }));
  afterAll(() => page().setViewportSize({ width: 580, height: 460 }));

  test('the search box, tab counts and the row lines of a mixed list', async () => {
    await mount({ collections: [WORK] });
    expect(await page().getAttribute('.search-input', 'placeholder')).toBe(
      'Search clips, UI snips, Secret Vault, #tags, /shortcuts...',
    );
    expect(await texts('.kbd')).toEqual(['Ctrl+Alt+P']);
    expect(await texts('.tab-btn')).toEqual([
      'All',
      'Pinned2',
      'UI Snips1',
      'Code',
      'Images',
      'Links',
      'Secret Vault1',
    ]);
    expect(await texts('.clip-card:not([hidden]) .clip-content')).toEqual([
      'Meeting notes: ship the picker on Friday',
      "import { render } from 'preact'; const app = () => { return null; };",
      'https://example.test/docs/getting-started',
      'Clipboard Image (2x2)',
      '#2563eb',
      '{"name":"ferrowyn","version":3}',
      'Sign up today</button>',
      'kubectl get pods -A',
      'GitHub Token · ••••••••••••',
    ]);
    expect(
      await page().$$eval('.clip-card', (rows) => rows.map((row) => row.getAttribute('data-idx'))),
    ).toEqual(['0', '1', '2', '3', '4', '5', '6', '7', '8']);
    expect(await texts('[data-idx="5"] .clip-meta')).toEqual(['JSONWorkLinux Desktop1h']);
    expect(await texts('[data-idx="6"] .snip-actions button')).toEqual([
      'Copy PNG',
      'HTML+CSS',
      'React JSX',
      'Tailwind',
    ]);
    expect(await page().$$('.clip-thumb')).toHaveLength(1);
    expect(
      await page().$eval(
        '[data-idx="4"] .color-swatch',
        (node) => getComputedStyle(node).backgroundColor,
      ),
    ).toBe('rgb(37, 99, 235)');
  });

  test('row buttons appear only with the areas that run them, and never copy the row', async () => {
    await mount();
    expect(await page().$$('.row-actions button')).toHaveLength(8);
    expect(await page().$('[data-idx="8"] .row-actions button')).toBeNull();
    await mount({ withSync: true, withVault: true });
    const labels = (index: number) =>
      page().$$eval(`[data-idx="${index}"] .row-actions button`, (buttons) =>
        buttons.map((b) => b.getAttribute('aria-label')),
      );
    expect(await labels(0)).toEqual([
      'Copy clip',
      'Encrypt to Secret Vault (E2EE)',
      'Pin clip',
      'Move to Trash',
    ]);
    expect(await labels(3)).toEqual(['Copy clip', 'Pin clip', 'Move to Trash']);
    expect(await labels(8)).toEqual(['Unlock & decrypt secret', 'Unpin clip', 'Move to Trash']);
    await page().click('[data-idx="7"] button[aria-label="Unpin clip"]');
    await page().click('[data-idx="0"] button[aria-label="Move to Trash"]');
    await page().click('[data-idx="1"] button[aria-label="Encrypt to Secret Vault (E2EE)"]');
    await page().click('[data-idx="8"] .clip-content');
    expect(await operations()).toEqual([
      'togglePin pinned',
      'trashClip text',
      'encrypt code',
      'openSecret secret',
    ]);
    expect(await commands()).toEqual([]);
  });

  test('the tooltip shows above a hovered row button', async () => {
    await mount({ withSync: true });
    const button = page().locator('[data-idx="0"] button[aria-label="Pin clip"]');
    await button.hover();
    const bubble = page().locator('[role="tooltip"]');
    expect(await bubble.textContent()).toBe('Pin clip');
    const [tip, control] = await Promise.all([bubble.boundingBox(), button.boundingBox()]);
    expect(tip && control && tip.y + tip.height <= control.y).toBe(true);
    await page().mouse.move(0, 0);
    await page().waitForSelector('[role="tooltip"]', { state: 'detached' });
  });

  test('a component copy writes its text and marks the row; it never hides the window', async () => {
    await mount();
    await page().click('[data-idx="6"] >> text=HTML+CSS');
    await page().waitForSelector('[data-idx="6"] .row-actions .lucide-check');
    await advance(2000);
    const calls = await page().evaluate(() => globalThis.fwPicker.calls());
    expect(calls.map((call) => call.command)).toEqual(['write_clipboard_text']);
    expect(calls[0]?.args[0]).toContain('<button class="fw-1">Sign up today</button>');
    expect(await toasts()).toEqual(['Copied UI Snip as HTML']);
  });

  test('the language badge takes the light or dark colours of the resolved theme', async () => {
    await mount();
    const badge = () =>
      page().$eval('[data-idx="1"] .fw-lang-badge', (node) => {
        const style = getComputedStyle(node);
        const dot = node.querySelector('.fw-lang-dot');
        return [node.textContent, style.color, dot ? getComputedStyle(dot).backgroundColor : ''];
      });
    expect(await badge()).toEqual(['JavaScript', 'rgb(161, 98, 7)', 'rgb(202, 138, 4)']);
    await page().evaluate(() => document.documentElement.setAttribute('data-theme', 'dark'));
    expect(await badge()).toEqual(['JavaScript', 'rgb(250, 204, 21)', 'rgb(202, 138, 4)']);
    await page().evaluate(() => document.documentElement.removeAttribute('data-theme'));
  });
});

describe('the list builds only the rows in view', () => {
  const many = Array.from({ length: 250 }, (_, i) =>
    clip(`c${i}`, {
      content: `clip number ${i}`,
      clip_type: i % 10 === 5 ? 'component' : 'text',
    }),
  );
  const built = () =>
    page().$$eval('.clip-card', (rows) => rows.map((row) => Number(row.getAttribute('data-idx'))));

  test('about twenty rows of 250, rebuilt where the list is scrolled to; each row knows its place', async () => {
    await mount({ clips: many });
    const first = await built();
    expect(first[0]).toBe(0);
    expect(first.length).toBeLessThanOrEqual(20);
    expect(await page().getAttribute('[data-idx="0"]', 'aria-setsize')).toBe('250');
    // The whole list's height is there for the scroll bar; the wheel reaches the last row.
    await page().hover('[data-idx="0"]');
    for (let i = 0; i < 40 && !(await page().$('[data-idx="249"]')); i += 1) {
      await page().mouse.wheel(0, 2000);
    }
    await page().waitForSelector('[data-idx="249"]');
    const last = await built();
    expect(last.length).toBeLessThanOrEqual(20);
    expect(last).not.toContain(0);
    // The row at the bottom edge sits where its place in the list puts it, after taller rows.
    const gap = await page().evaluate(() => {
      const list = document.querySelector('.clip-list')!.getBoundingClientRect();
      const row = document.querySelector('[data-idx="249"]')!.getBoundingClientRect();
      return list.bottom - row.bottom;
    });
    expect(gap).toBeGreaterThanOrEqual(0);
    expect(gap).toBeLessThan(12);
    await page().mouse.move(0, 0);
  });

  test('compact rows fit more clips in the same list', async () => {
    await mount({ clips: many });
    const visible = () =>
      page().evaluate(() => {
        const list = document.querySelector('.clip-list')!.getBoundingClientRect();
        return [...document.querySelectorAll('.clip-card')].filter((row) => {
          const box = row.getBoundingClientRect();
          return box.top >= list.top && box.bottom <= list.bottom;
        }).length;
      });
    const comfortable = await visible();
    await mount({ clips: many, compactRows: true });
    expect(await page().$('.clip-list.compact')).not.toBeNull();
    expect(await visible()).toBeGreaterThan(comfortable);
    // Every line of a compact row stays inside it.
    const spill = await page().evaluate(() =>
      [...document.querySelectorAll('.clip-card')].some(
        (row) => row.scrollHeight > row.clientHeight,
      ),
    );
    expect(spill).toBe(false);
  });
});

describe('transform bar and the window coming up', () => {
  test('the bar follows the selected text clip and copies the transformed text', async () => {
    await mount();
    for (let i = 0; i < 5; i += 1) await page().keyboard.press('ArrowDown');
    await selectedRowIs(5);
    expect(await texts('.transform-bar button')).toEqual([
      'Pretty-Print JSON',
      'Minify JSON',
      'UPPERCASE',
      'lowercase',
      'Title Case',
      'camelCase',
    ]);
    await page().click('.transform-bar >> text=Pretty-Print JSON');
    const calls = await page().evaluate(() => globalThis.fwPicker.calls());
    expect(calls[0]?.args[0]).toBe('{\n  "name": "ferrowyn",\n  "version": 3\n}');
    await page().keyboard.press('ArrowUp');
    await page().keyboard.press('ArrowUp');
    await selectedRowIs(3);
    expect(await page().$('.transform-bar')).toBeNull();
  });

  test('"picker-shown": the first row again, the focus in the field 20 ms later, a silent sync', async () => {
    await mount();
    await page().keyboard.type('e');
    await page().keyboard.press('ArrowDown');
    await page().evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await page().evaluate(() => globalThis.fwPicker.pickerShown());
    await selectedRowIs(0);
    expect(await focusedClass()).toBe('');
    await advance(19);
    expect(await focusedClass()).toBe('');
    await advance(1);
    await page().waitForFunction(() => document.activeElement?.className === 'search-input');
    expect(await page().inputValue('.search-input')).toBe('e');
    expect(await operations()).toEqual(['syncNow false']);
  });

  test('changing the active collection selects the first row again', async () => {
    await mount({ collections: [WORK] });
    await page().keyboard.press('ArrowDown');
    await selectedRowIs(1);
    await page().evaluate(() => globalThis.fwPicker.setActiveCollection('col-work'));
    await page().waitForFunction(
      () => document.querySelectorAll('.clip-card:not([hidden])').length === 1,
    );
    await selectedRowIs(0);
    expect(await texts('.clip-card:not([hidden]) .clip-content')).toEqual([
      '{"name":"ferrowyn","version":3}',
    ]);
  });
});
