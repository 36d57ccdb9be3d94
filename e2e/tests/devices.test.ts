// Two app instances of one account, each with its own display and data folder, against one
// stand-in service: a copy on one reaches the other's list live.
import { afterAll, beforeAll, test } from 'vitest';
import {
  desktopSession,
  NO_CREDENTIAL_STORE,
  persistedContents,
  serviceEnv,
  signInWithEmail,
  startSecondDevice,
  startService,
  waitFor,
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
  await signInWithEmail(ctx.page, account, 'Create Account');
  await signInWithEmail(other.page, account);
});

afterAll(async () => {
  await other?.stop();
  await service.stop();
});

test('a copy on the first device appears in the second one’s list', async () => {
  const text = `copied on the first device ${Date.now()}`;
  await xclipCopy(ctx.display, text);
  await waitFor('the copy on the second device', async () =>
    (await persistedContents(other.page)).includes(text),
  );
});
