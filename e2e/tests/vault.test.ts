// The Secret Vault in the real app against the stand-in service: a copied API key is saved
// encrypted (the service's own database holds only ciphertext) and listed by label and mask; a
// second device signed in to the same account reveals and copies it with the concealment hint,
// and the clear 30 s later empties its clipboard but spares a newer copy. Screenshots of the
// sheets and the settings' lock row in both themes are kept in FW_SCREENSHOT_DIR when set.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, expect, test } from 'vitest';
import {
  desktopSession,
  findMainWindow,
  NO_CREDENTIAL_STORE,
  openSettings,
  recordToasts,
  run,
  serviceEnv,
  signInWithEmail,
  startSecondDevice,
  startServiceWithData,
  storedClips,
  toastMatching,
  waitFor,
  windowScreenshot,
  xclipCopy,
  type XDisplay,
} from '../harness';

const service = await startServiceWithData();
const env = { ...serviceEnv(service), ...NO_CREDENTIAL_STORE };
const ctx = desktopSession({ display: { tray: false }, env });
const account = { email: `vault.${process.pid}@example.test`, password: 'vault-sign-in-password' };
// Typed exactly like this in both sheets: the spaces are part of it.
const passphrase = '  correct horse vault staple ';
const apiKey = `sk_live_${'51HqLyjWDarjtT1zdp7dcXYZ'}`;
// The clear comes 30 s after a copy; the waits leave room for a busy machine.
const CLEAR_WAIT_MS = 60_000;
const keepShots = process.env.FW_SCREENSHOT_DIR;
let shots: string;

beforeAll(async () => {
  shots = keepShots ?? mkdtempSync(path.join(tmpdir(), 'fw-e2e-vault-'));
  mkdirSync(shots, { recursive: true });
  await signInWithEmail(ctx.page, account, 'Create Account');
  // What the web dashboard does when the user enables the vault, with the service's own rounds.
  await service.admin(['vault', 'enable', account.email], `${passphrase}\n`);
  await recordToasts(ctx.page);
});

afterAll(async () => {
  await service.stop();
  if (!keepShots && shots) rmSync(shots, { recursive: true, force: true });
});

const clipboard = (display: XDisplay, target = 'UTF8_STRING') =>
  run('xclip', ['-selection', 'clipboard', '-o', '-t', target], display.env);

// The web view's Chromium is too old for the locators' own waits: poll the count instead.
const present = (what: string, locator: Locator) =>
  waitFor(what, async () => (await locator.count()) > 0);
const gone = (what: string, locator: Locator, timeoutMs?: number) =>
  waitFor(what, async () => (await locator.count()) === 0, timeoutMs, 250);

async function unlock(page: Page): Promise<void> {
  const field = page.locator('.fw-sheet input[type=password]');
  await field.fill(passphrase, { force: true });
  await field.press('Enter');
}

// The palettes' --card (inside a sheet) and --bg (beside the settings' cards), as ImageMagick
// prints a pixel.
const CARD = { light: 'FFFFFF', dark: '141A25' };
const BACKGROUND = { light: 'F5F7FA', dark: '0C1018' };

// The window as the X server shows it, in the light and the dark palette: each shot is taken
// again until the window shows that palette (the X window follows the page a little later).
async function screenshots(name: string): Promise<void> {
  const window = await findMainWindow(ctx.display);
  const sheet = await ctx.page.evaluate(() => {
    const box = document.querySelector('.fw-sheet')?.getBoundingClientRect();
    return box ? { x: Math.round(box.left + 40), y: Math.round(box.top + 6) } : null;
  });
  for (const theme of ['light', 'dark'] as const) {
    await ctx.page.evaluate((wanted) => {
      document.documentElement.dataset.theme = wanted;
    }, theme);
    const file = path.join(shots, `${name}-${theme}.png`);
    const [x, y, colour] = sheet ? [sheet.x, sheet.y, CARD[theme]] : [4, 300, BACKGROUND[theme]];
    await waitFor(`the ${theme} ${name} drawn`, async () => {
      await windowScreenshot(ctx.display, ctx.page, window, file);
      const shown = await run('convert', [file, '-format', `%[hex:p{${x},${y}}]`, 'info:-']);
      return shown.trim() === colour;
    });
  }
}

test('a copied API key is saved as ciphertext only, listed by label and mask, and revealed', async () => {
  const page = ctx.page;
  await xclipCopy(ctx.display, apiKey);
  const banner = page.locator('.vault-bar', { hasText: 'Detected Stripe Live Key' });
  await present('the banner of the held-back key', banner);
  await banner.locator('button:has-text("Save to Secret Vault")').click({ force: true });
  expect(await page.locator('.fw-sheet-title').textContent()).toBe(
    'Encrypt & Save Stripe Live Key',
  );
  await screenshots('save-sheet');
  await unlock(page);
  await toastMatching(page, /^Encrypted & moved "Stripe Live Key" to Secret Vault!$/);

  const rows = await service.sql(
    `SELECT content, is_secret, secret_label FROM clips JOIN users ON users.id = clips.user_id
     WHERE users.email = '${account.email}'`,
  );
  expect(rows).toEqual([
    {
      content: expect.stringMatching(/^enc:v2:[0-9a-f]{24}:[0-9a-f]+$/),
      is_secret: 1,
      secret_label: 'Stripe Live Key',
    },
  ]);
  expect(JSON.stringify(await service.sql('SELECT * FROM clips'))).not.toContain(apiKey);
  expect(JSON.stringify(await storedClips(page))).not.toContain(apiKey);

  const row = page.locator('.clip-card', { hasText: 'Stripe Live Key' });
  expect(await row.locator('.clip-content').textContent()).toBe(
    `Stripe Live Key · ${'•'.repeat(12)}`,
  );
  // The save unlocked the vault: the row opens decrypted at once, behind its mask.
  await row.click({ force: true });
  await present('the decrypted secret', page.locator('.fw-secret-box'));
  expect(await page.locator('.fw-secret-box').textContent()).toBe('•'.repeat(28));
  await screenshots('reveal-sheet-masked');
  await page.locator('button:has-text("Reveal")').click({ force: true });
  expect(await page.locator('.fw-secret-box').textContent()).toBe(apiKey);
  await screenshots('reveal-sheet-shown');
  await page.keyboard.press('Escape');
  await gone('the closed sheet', page.locator('.fw-sheet'));

  await openSettings(page);
  const lockRow = page.locator('text=Secret Vault unlocked in memory');
  await present('the lock row', lockRow);
  await page.evaluate(() =>
    Array.from(document.querySelectorAll('.auth-panel span'))
      .find((span) => span.textContent === 'Secret Vault unlocked in memory')
      ?.scrollIntoView({ block: 'center' }),
  );
  await screenshots('settings-unlocked');
  await page.locator('button:has-text("Lock Vault")').click({ force: true });
  await toastMatching(page, /^Secret Vault locked — key wiped from memory$/);
  await page.locator('button:has-text("Back to Clips")').click({ force: true });
  await row.click({ force: true });
  await present('the passphrase form', page.locator('.fw-sheet input[type=password]'));
  await screenshots('reveal-sheet-locked');
  await page.keyboard.press('Escape');
});

test('a second device reveals and copies it concealed; the clear spares a newer copy', async () => {
  const other = await startSecondDevice(env);
  try {
    const { page, display } = other;
    await signInWithEmail(page, account);
    const row = page.locator('.clip-card', { hasText: 'Stripe Live Key' });
    await present('the secret synced to the second device', row);
    await row.click({ force: true });
    await unlock(page);
    await page.locator('button:has-text("Reveal")').click({ force: true });
    expect(await page.locator('.fw-secret-box').textContent()).toBe(apiKey);

    const copy = page.locator('button:has-text("Copy Secret (30s auto-clear)")');
    await copy.click({ force: true });
    await waitFor('the secret on the clipboard', async () => (await clipboard(display)) === apiKey);
    expect((await clipboard(display, 'TARGETS')).split('\n')).toContain(
      'x-kde-passwordManagerHint',
    );
    const badge = page.locator('.badge', { hasText: 'Clipboard clears in' });
    await present('the countdown badge', badge);
    await waitFor('the clear', async () => (await clipboard(display)) === '', CLEAR_WAIT_MS, 250);

    await copy.click({ force: true });
    await waitFor('the secret copied again', async () => (await clipboard(display)) === apiKey);
    await xclipCopy(display, 'a newer copy of the user');
    await gone('the end of the countdown', badge, CLEAR_WAIT_MS);
    expect(await clipboard(display)).toBe('a newer copy of the user');
  } finally {
    await other.stop();
  }
});
