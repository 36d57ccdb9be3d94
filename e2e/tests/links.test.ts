// Links in the page: new-window and Ctrl/Shift clicks on http, https, mailto and tel links go to
// the system browser; other schemes go nowhere, and the page never navigates away from its origin.
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, beforeEach, expect, test } from 'vitest';
import { delay, desktopSession, invoke, waitFor } from '../harness';

// A stand-in for xdg-open that writes down every URL it is asked to open.
const bin = mkdtempSync(path.join(tmpdir(), 'fw-e2e-opener-'));
const opener = path.join(bin, 'xdg-open');
const opened = path.join(bin, 'opened.txt');
writeFileSync(opener, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`);
chmodSync(opener, 0o755);

const ctx = desktopSession({ env: { PATH: `${bin}:${process.env.PATH ?? ''}`, BROWSER: opener } });

function openedUrls(): string[] {
  return existsSync(opened) ? readFileSync(opened, 'utf8').split('\n').filter(Boolean) : [];
}

beforeAll(async () => {
  await ctx.page.evaluate(() => {
    const links: [string, string, string][] = [
      ['blank-https', 'https://example.com/a', '_blank'],
      ['blank-mailto', 'mailto:someone@example.com', '_blank'],
      ['blank-file', 'file:///etc/passwd', '_blank'],
      ['plain-http', 'http://example.com/plain', ''],
      ['plain-tel', 'tel:+15550100', ''],
    ];
    for (const [id, href, target] of links) {
      const anchor = document.createElement('a');
      anchor.id = id;
      anchor.href = href;
      anchor.textContent = id;
      anchor.style.display = 'block';
      if (target) anchor.target = target;
      document.body.appendChild(anchor);
    }
  });
});

afterAll(() => rmSync(bin, { recursive: true, force: true }));

beforeEach(() => rmSync(opened, { force: true }));

test('target=_blank links open in the system browser', async () => {
  const page = ctx.page;
  await page.click('#blank-https', { force: true, noWaitAfter: true });
  await page.click('#blank-mailto', { force: true, noWaitAfter: true });
  await waitFor('two opened links', () => openedUrls().length >= 2);
  expect(openedUrls()).toEqual(['https://example.com/a', 'mailto:someone@example.com']);
  expect(page.url()).toBe('ferrowyn://app/');
});

test('Ctrl or Shift clicks on plain links open in the system browser', async () => {
  const page = ctx.page;
  await page.click('#plain-http', { force: true, noWaitAfter: true, modifiers: ['Control'] });
  await page.click('#plain-tel', { force: true, noWaitAfter: true, modifiers: ['Shift'] });
  await waitFor('two opened links', () => openedUrls().length >= 2);
  expect(openedUrls()).toEqual(['http://example.com/plain', 'tel:+15550100']);
});

test('other schemes never leave the app, and the page stays on its own origin', async () => {
  const page = ctx.page;
  await page.click('#blank-file', { force: true, noWaitAfter: true });
  await page.evaluate(() => window.open('file:///etc/hostname'));
  await page.evaluate(() => {
    window.location.href = 'file:///etc/hostname';
  });
  // A round trip through the host, then a short pause for any stray opener to run.
  await invoke(page, 'get_capture_paused');
  await delay(500);
  expect(openedUrls()).toEqual([]);
  expect(page.url()).toBe('ferrowyn://app/');
  expect(await page.evaluate(() => window.__FERROWYN__ !== undefined)).toBe(true);
});

test('a plain click on a web link opens it outside instead of navigating the app away', async () => {
  const page = ctx.page;
  await page.click('#plain-http', { force: true, noWaitAfter: true });
  await waitFor('the opened link', () => openedUrls().length >= 1);
  expect(openedUrls()).toEqual(['http://example.com/plain']);
  expect(page.url()).toBe('ferrowyn://app/');
});

test('window.open of a web address goes to the system browser', async () => {
  await ctx.page.evaluate(() => window.open('https://example.com/opened'));
  await waitFor('the opened link', () => openedUrls().length >= 1);
  expect(openedUrls()).toEqual(['https://example.com/opened']);
});
