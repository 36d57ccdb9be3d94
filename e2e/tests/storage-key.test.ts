// The session storage key inside the real app: handed to the page over the bridge, usable with
// the page's Web Crypto, and kept in a user-only key file when no credential store answers.
import { readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { expect, test } from 'vitest';
import { desktopSession, invoke } from '../harness';

// No session bus: the credential store cannot answer, so the key file is used.
const ctx = desktopSession({ env: { DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/bus' } });

async function storageKey(): Promise<{ key: string; protection: string }> {
  const outcome = await invoke(ctx.page, 'get_storage_key', {});
  if (!outcome.ok) throw new Error(`get_storage_key failed: ${JSON.stringify(outcome.error)}`);
  return outcome.value as { key: string; protection: string };
}

test('the key file holds the key the page gets, readable by its owner only, across restarts', async () => {
  const first = await storageKey();
  expect(first.protection).toBe('key-file');
  const file = path.join(ctx.app.dataHome, 'ferrowyn-desktop', 'session-storage.key');
  expect(statSync(file).mode & 0o777).toBe(0o600);
  expect(readFileSync(file).toString('base64')).toBe(first.key);

  // The page seals and opens with it as a non-extractable AES-GCM key.
  const roundTrip = await ctx.page.evaluate(async (encoded) => {
    const raw = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
    const key = await crypto.subtle.importKey('raw', raw, 'AES-GCM', false, ['encrypt', 'decrypt']);
    const iv = crypto.getRandomValues(new Uint8Array(12));
    const sealed = await crypto.subtle.encrypt(
      { name: 'AES-GCM', iv },
      key,
      new TextEncoder().encode('token'),
    );
    const opened = await crypto.subtle.decrypt({ name: 'AES-GCM', iv }, key, sealed);
    return { secure: isSecureContext, text: new TextDecoder().decode(opened) };
  }, first.key);
  expect(roundTrip).toEqual({ secure: true, text: 'token' });

  await ctx.restart();
  expect(await storageKey()).toEqual(first);
});
