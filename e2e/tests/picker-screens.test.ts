// Screenshots of the picker in the real app with a mixed list (text, code with its badge, link,
// image, colour, JSON, component, pinned clip and secret), its full preview, compact rows, the
// settings screen and the held-back banner, in both themes, kept in FW_SCREENSHOT_DIR when set;
// the rows, a row button's tooltip and the previewed picture stay inside the window.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { clip as fixtureClip } from '../../client/src/picker/clips.fixture';
import type { Clip } from '../../client/src/records';
import {
  desktopSession,
  findMainWindow,
  makeImage,
  openSettings,
  storeClips,
  waitFor,
  windowScreenshot,
  xclipCopy,
} from '../harness';

const ctx = desktopSession({ display: { tray: false } });
const keepShots = process.env.FW_SCREENSHOT_DIR;
let shots: string;
let main: string;

const MINUTE = 60_000;

// A clip copied `minutesAgo` minutes before now.
function clip(id: string, minutesAgo: number, fields: Partial<Clip>): Clip {
  const at = new Date(Date.now() - minutesAgo * MINUTE).toISOString();
  return fixtureClip(id, { created_at: at, last_copied_at: at, ...fields });
}

async function mixedList(): Promise<Clip[]> {
  const png = await makeImage('gradient:#60a5fa-#1e3a8a', 320, 200, 'png');
  const picture = `data:image/png;base64,${png.toString('base64')}`;
  return [
    clip('local_text', 0.2, {
      content: 'Standup notes: ship the picker on Friday, then review the sync retry policy',
    }),
    clip('local_code', 3, {
      clip_type: 'code',
      content: "import { render } from 'preact';\nconst root = document.getElementById('root');",
      source_domain: 'app:Code',
    }),
    clip('local_link', 12, {
      clip_type: 'link',
      content: 'https://docs.example.test/guides/getting-started-with-the-desktop-client',
      source_domain: 'app:Google Chrome',
    }),
    clip('local_image', 40, {
      clip_type: 'image',
      content: 'Clipboard Image (320x200)',
      metadata: { imageBase64: picture, width: 320, height: 200, mimeType: 'image/png' },
    }),
    clip('local_color', 95, { content: '#2563eb', source_domain: 'terminal:zsh' }),
    clip('local_json', 300, { content: '{"service":"sync","retries":3,"backoff":"exponential"}' }),
    clip('svc_component', 1500, {
      clip_type: 'component',
      content: '<button>Start free trial</button>',
      source_domain: 'ui.example.test',
      metadata: {
        thumbnailBase64: picture,
        componentHtml: '<button class="fw-1">Start free trial</button>',
        componentCss: '.fw-1 { padding: 8px 16px; border-radius: 8px; }',
      },
    }),
    clip('local_pinned', 4000, {
      content: 'kubectl rollout restart deployment/api -n production',
      clip_type: 'code',
      is_pinned: true,
      shortcut: '/restart',
    }),
    clip('svc_secret', 9000, {
      content: 'enc:v2:opaque-ciphertext',
      is_secret: true,
      is_pinned: true,
      secret_label: 'GitHub Token',
      encryption_version: 'v2',
    }),
  ];
}

beforeAll(async () => {
  shots = keepShots ?? mkdtempSync(path.join(tmpdir(), 'fw-e2e-picker-'));
  mkdirSync(shots, { recursive: true });
  const clips = await mixedList();
  await storeClips(ctx.page, clips);
  await ctx.restart();
  main = await findMainWindow(ctx.display);
  await waitFor('the mixed list', () => ctx.page.$('.clip-card[aria-setsize="9"]'));
});

afterAll(() => {
  if (!keepShots) rmSync(shots, { recursive: true, force: true });
});

function screenshot(name: string): Promise<string> {
  return windowScreenshot(ctx.display, ctx.page, main, path.join(shots, `${name}.png`));
}

// Shown parts of the picker that reach past the window's right edge.
function pastTheEdge(): Promise<string[]> {
  return ctx.page.evaluate(() =>
    Array.from(document.querySelectorAll<HTMLElement>('.fw-picker *'))
      .filter((element) => {
        const box = element.getBoundingClientRect();
        return box.width > 0 && box.right > innerWidth + 0.5 && !element.closest('.fw-pill-strip');
      })
      .map((element) => `${element.tagName.toLowerCase()}.${element.className}`),
  );
}

async function useTheme(theme: 'light' | 'dark'): Promise<void> {
  const toggle = theme === 'dark' ? 'Switch to dark mode' : 'Switch to light mode';
  const current = await ctx.page.evaluate(() => document.documentElement.dataset.theme);
  if (current !== theme) await ctx.page.click(`button[aria-label="${toggle}"]`, { force: true });
  await waitFor(`the ${theme} theme`, () =>
    ctx.page.evaluate((wanted) => document.documentElement.dataset.theme === wanted, theme),
  );
}

async function selectRow(index: number): Promise<void> {
  await ctx.page.hover(`.clip-card[data-idx="${index}"]`, { force: true });
  await waitFor(`row ${index} selected`, () =>
    ctx.page.$(`.clip-card.selected[data-idx="${index}"]`),
  );
}

test.each(['light', 'dark'] as const)('the picker with a mixed list in %s', async (theme) => {
  await useTheme(theme);
  // The code row selected, so that the transform bar shows too.
  await selectRow(1);
  await screenshot(`picker-${theme}`);
  expect(await pastTheEdge()).toEqual([]);

  // A row button's tooltip shows above it, inside the window.
  await ctx.page.hover('.clip-card[data-idx="0"] button[aria-label="Copy clip"]', { force: true });
  await waitFor('the tooltip', () => ctx.page.$('[role="tooltip"].fw-tip-fixed'));
  await screenshot(`picker-${theme}-tooltip`);
  const placed = await ctx.page.evaluate(() => {
    const tip = document.querySelector('[role="tooltip"].fw-tip-fixed');
    const button = document.querySelector(
      '.clip-card[data-idx="0"] button[aria-label="Copy clip"]',
    );
    if (!tip || !button) return null;
    const [t, b] = [tip.getBoundingClientRect(), button.getBoundingClientRect()];
    return {
      text: tip.textContent,
      visible: getComputedStyle(tip).visibility === 'visible',
      above: t.bottom <= b.top,
      inside: t.left >= 0 && t.right <= innerWidth,
    };
  });
  expect(placed).toEqual({ text: 'Copy clip', visible: true, above: true, inside: true });
  await ctx.page.mouse.move(290, 20);

  await ctx.page.evaluate(() => document.querySelector('[data-idx="3"]')?.scrollIntoView());
  await screenshot(`picker-${theme}-middle`);
  await ctx.page.evaluate(() => document.querySelector('.clip-list')?.scrollTo(0, 10_000));
  await screenshot(`picker-${theme}-end`);
  await ctx.page.evaluate(() => document.querySelector('.clip-list')?.scrollTo(0, 0));
});

test.each(['light', 'dark'] as const)(
  'the full preview, compact rows, the settings and the held-back banner in %s',
  async (theme) => {
    await useTheme(theme);
    await waitFor('no toast', async () => (await ctx.page.$('.toast-banner')) === null);
    // The whole code clip with its line breaks and indentation, and the picture fitting the window.
    await selectRow(1);
    await ctx.page.keyboard.press(' ');
    await waitFor('the text preview', () => ctx.page.$('.fw-preview pre'));
    await screenshot(`preview-text-${theme}`);
    await ctx.page.keyboard.press('Escape');
    await selectRow(3);
    await ctx.page.keyboard.press('ArrowRight');
    const image = await waitFor('the picture preview', () => ctx.page.$('.fw-preview img'));
    await waitFor('the picture loaded', () =>
      image.evaluate((img) => (img as HTMLImageElement).complete),
    );
    await screenshot(`preview-image-${theme}`);
    const fits = await ctx.page.evaluate(() => {
      const picture = document.querySelector('.fw-preview img')!.getBoundingClientRect();
      return picture.width > 0 && picture.right <= innerWidth && picture.bottom <= innerHeight;
    });
    expect(fits).toBe(true);
    await ctx.page.keyboard.press('Escape');

    await openSettings(ctx.page);
    await ctx.page.evaluate(() =>
      document.querySelector('[aria-label="Compact rows"]')?.scrollIntoView({ block: 'center' }),
    );
    await screenshot(`settings-${theme}`);
    await ctx.page.click('button[role="switch"][aria-label="Compact rows"]', { force: true });
    await ctx.page.keyboard.press('Escape');
    await waitFor('compact rows', () => ctx.page.$('.clip-list.compact'));
    await screenshot(`compact-${theme}`);
    expect(await pastTheEdge()).toEqual([]);
    await openSettings(ctx.page);
    await ctx.page.click('button[role="switch"][aria-label="Compact rows"]', { force: true });
    await ctx.page.keyboard.press('Escape');

    // A token of its own per theme: the watcher reports a copy only when it differs from the last.
    const token =
      theme === 'light'
        ? 'R2d2C3poBb8y1Wan9Kenobi0Jabba7Solo44'
        : 'Q9x8W7v6U5t4S3r2Q1p0O9n8M7l6K5j4I3h2';
    await xclipCopy(ctx.display, `ghp_${token}`);
    await waitFor('the held-back banner', () => ctx.page.$('.fw-bar-pending'));
    await screenshot(`held-back-${theme}`);
    await ctx.page.click('button[aria-label="Dismiss detected secret"]', { force: true });
  },
);
