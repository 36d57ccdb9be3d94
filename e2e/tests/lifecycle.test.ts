// Start and end of the process: signals quit cleanly and keep local storage, the data folder is
// private, the pause flag never survives a restart, start-up failures say so.
import { rmSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { afterAll, expect, test } from 'vitest';
import { desktopSession, invoke, makeDataHome } from '../harness';

// Each test starts its own apps on a data folder of its own.
const ctx = desktopSession({ startApp: false });
const folders: string[] = [];

function dataHome(): string {
  const folder = makeDataHome();
  folders.push(folder);
  return folder;
}

afterAll(() => {
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

test.each(['SIGTERM', 'SIGINT', 'SIGHUP'] as const)(
  'a local-storage write followed by %s survives the restart',
  async (signal) => {
    await ctx.restart({ dataHome: dataHome() });
    const written = `written before ${signal}`;
    await ctx.page.evaluate((value) => localStorage.setItem('fw_e2e_probe', value), written);
    expect(await ctx.app.signal(signal)).toEqual({ code: 0, signal: null });

    await ctx.restart();
    expect(await ctx.page.evaluate(() => localStorage.getItem('fw_e2e_probe'))).toBe(written);
  },
);

test('the data folder is created for the user alone and capture starts running every time', async () => {
  const home = dataHome();
  await ctx.restart({ dataHome: home });
  expect(statSync(path.join(home, 'ferrowyn-desktop')).mode & 0o777).toBe(0o700);
  await invoke(ctx.page, 'set_capture_paused', { paused: true });
  expect(await invoke(ctx.page, 'get_capture_paused')).toEqual({ ok: true, value: true });

  await ctx.restart();
  expect(await invoke(ctx.page, 'get_capture_paused')).toEqual({ ok: true, value: false });
});

test('a data folder that cannot be created ends the start-up with the failure message', async () => {
  const blocker = path.join(dataHome(), 'not-a-folder');
  writeFileSync(blocker, 'x');
  const app = await ctx.restart({ dataHome: blocker, connect: false });
  const exit = await app.exited;
  expect(exit.code).not.toBe(0);
  expect(app.output()).toMatch(
    /^error while running Ferrowyn Desktop: cannot create .*not-a-folder/m,
  );
});
