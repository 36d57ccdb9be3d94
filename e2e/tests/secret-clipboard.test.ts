// Copying a revealed secret on a real X display: the host writes it with the concealment hint,
// and the clear 30 s later empties the clipboard only while it still holds that secret.
import { expect, test } from 'vitest';
import { desktopSession, invoke, run, sha256Hex, waitFor, xclipCopy } from '../harness';

const ctx = desktopSession({ display: { tray: false } });
const secret = 'sk_live_51HqLyjWDarjtT1zdp7dcXYZ0123';

const clipboard = (target = 'UTF8_STRING') =>
  run('xclip', ['-selection', 'clipboard', '-o', '-t', target], ctx.display.env);

async function copySecret(): Promise<void> {
  expect(await invoke(ctx.page, 'write_clipboard_text', { text: secret, concealed: true })).toEqual(
    { ok: true, value: null },
  );
  await waitFor('the secret on the clipboard', async () => (await clipboard()) === secret);
}

const clearIfUnchanged = () =>
  invoke(ctx.page, 'write_clipboard_text', {
    text: '',
    expectedFingerprint: sha256Hex(secret),
  });

test('the secret is offered with the hint that tells clipboard managers to skip it', async () => {
  await copySecret();
  const targets = (await clipboard('TARGETS')).split('\n');
  expect(targets).toContain('x-kde-passwordManagerHint');
  expect(await clipboard('x-kde-passwordManagerHint')).toBe('secret');
});

test('the clear empties the clipboard while it holds the secret', async () => {
  await copySecret();
  expect(await clearIfUnchanged()).toEqual({ ok: true, value: null });
  expect(await clipboard()).toBe('');
});

test('the clear spares a newer copy made by another program', async () => {
  await copySecret();
  await xclipCopy(ctx.display, 'a newer copy');
  await waitFor(
    'the newer copy on the clipboard',
    async () => (await clipboard()) === 'a newer copy',
  );
  expect(await clearIfUnchanged()).toEqual({ ok: true, value: null });
  expect(await clipboard()).toBe('a newer copy');
});
