// Two app instances of one account, each with its own display and data folder, against one
// stand-in service: a copy on one reaches the other's list live, and a trash or a pin made in the
// other's picker comes back to the first.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, expect, test } from 'vitest';
import {
  desktopSession,
  NO_CREDENTIAL_STORE,
  serviceEnv,
  signInWithEmail,
  startSecondDevice,
  startService,
  storedClips,
  waitFor,
  watchRealtimeJoins,
  xclipCopy,
  type SecondDevice,
} from '../harness';

const service = await startService();
const env = { ...serviceEnv(service), ...NO_CREDENTIAL_STORE };
const ctx = desktopSession({ display: { tray: false }, env });
const account = { email: `devices.${process.pid}@example.test`, password: 'devices-password' };
let other: SecondDevice;

beforeAll(async () => {
  other = await startSecondDevice(env);
  const joined = [watchRealtimeJoins(ctx.page), watchRealtimeJoins(other.page)];
  await signInWithEmail(ctx.page, account, 'Create Account');
  await signInWithEmail(other.page, account);
  // A change made before a device's channel is joined reaches it only with its next full sync,
  // 30 s later while its channel is live.
  await waitFor('both devices live', () => joined.every((isJoined) => isJoined()));
});

afterAll(async () => {
  await other?.stop();
  await service.stop();
});

// A text no other run copied. The time goes in base 36: thirteen decimal digits pass the card
// number check about one time in ten, and the copy would be held back as a secret.
function uniqueText(prefix: string): string {
  return `${prefix} ${Date.now().toString(36)}`;
}

async function stored(page: Page, content: string) {
  return (await storedClips(page)).find((clip) => clip.content === content);
}

// The row's button with this tooltip, in the picker of `page`.
async function pressRowButton(page: Page, content: string, tip: string): Promise<void> {
  const row = page.locator('.clip-card', { hasText: content });
  await waitFor(`the row of "${content}"`, async () => (await row.count()) === 1);
  await row.locator(`button[aria-label="${tip}"]`).click({ force: true });
}

// Copies on the first device and waits for its upload, then for the clip on the second device.
async function copyAcross(text: string): Promise<void> {
  await xclipCopy(ctx.display, text);
  await waitFor('the upload on the first device', async () => {
    const own = await stored(ctx.page, text);
    return own !== undefined && !own.id.startsWith('local_');
  });
  await waitFor('the copy on the second device', () => stored(other.page, text));
}

test('a copy on the first device appears in the second one’s list', async () => {
  const text = uniqueText('copied on the first device');
  await copyAcross(text);
  expect((await stored(other.page, text))?.id).toBe((await stored(ctx.page, text))?.id);
});

test('a pin and a trash in the second device’s picker reach the first device', async () => {
  const text = uniqueText('to pin and trash');
  await copyAcross(text);

  await pressRowButton(other.page, text, 'Pin clip');
  await waitFor(
    'the pin on the first device',
    async () => (await stored(ctx.page, text))?.is_pinned,
  );
  await pressRowButton(other.page, text, 'Move to Trash');
  await waitFor('the trash on the first device', async () => !(await stored(ctx.page, text)));
  expect(await stored(other.page, text)).toBeUndefined();
});
