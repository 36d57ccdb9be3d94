// A desktop portal that comes up only after the app, as one started late at login does: the app
// says why its first try failed, tries again with a growing wait, and binds the picker shortcut
// once the portal is on the session bus.
import { afterAll, beforeAll, expect, test } from 'vitest';
import {
  invoke,
  startApp,
  startPortalStandIn,
  startWaylandSession,
  waitFor,
  type WaylandSession,
} from '../harness';

let session: WaylandSession;

beforeAll(async () => {
  session = await startWaylandSession();
});

afterAll(async () => {
  await session?.stop();
});

test('a portal that comes up after the app still gets the shortcut bound', async () => {
  const app = await startApp(session.display, {
    dataHome: session.makeDataHome(),
    user: session.user,
  });
  try {
    await waitFor('the first try to fail', () =>
      /the desktop portal did not bind the picker shortcut/.test(app.output()),
    );
    const portal = await startPortalStandIn(session.busAddress);
    try {
      await waitFor(
        'the shortcut bound on a later try',
        () => /the desktop portal bound the picker shortcut/.test(app.output()),
        60_000,
      );
      expect(portal.calls().map((call) => call.event)).toEqual(['CreateSession', 'BindShortcuts']);
      const info = await invoke(app.page!, 'get_platform_info');
      expect(info.ok && (info.value as { notes?: unknown }).notes).toBeUndefined();
    } finally {
      await portal.stop();
    }
  } finally {
    await app.stop();
  }
});
