// The real app in a Wayland session (headless sway with XWayland, run as a throw-away user):
// started as a desktop starts it it runs on XWayland and captures Wayland copies while hidden; one
// instance per data folder takes --toggle-picker and later starts, and refuses other users; the
// picker shortcut is bound through the desktop portal (a stand-in on a private bus), and without
// one, or without XWayland, the settings screen says what to do.
import { spawn, type ChildProcess } from 'node:child_process';
import {
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  readlinkSync,
  realpathSync,
  rmSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import {
  clearEvents,
  desktopBinary,
  invoke,
  makeImage,
  openSettings,
  recordEvents,
  recordedEvents,
  sha256Hex,
  startApp,
  startPortalStandIn,
  startWaylandSession,
  storedImage,
  waitFor,
  type DesktopApp,
  type WaylandSession,
  type XDisplay,
} from '../harness';

const BIND_NOTE =
  "Bind Ctrl+Shift+V to `ferrowyn-desktop --toggle-picker` in your desktop's keyboard settings";
const CAPTURE_NOTE =
  'Clipboard capture needs XWayland: without it, copies made while this window is hidden are missed';

const keepShots = process.env.FW_SCREENSHOT_DIR;
let shots: string;
let session: WaylandSession;

beforeAll(async () => {
  shots = keepShots ?? mkdtempSync(path.join(tmpdir(), 'fw-e2e-wayland-'));
  mkdirSync(shots, { recursive: true });
  session = await startWaylandSession();
});

afterAll(async () => {
  await session?.stop();
  if (!keepShots) rmSync(shots, { recursive: true, force: true });
});

function startInSession(display: XDisplay = session.display): Promise<DesktopApp> {
  return startApp(display, { dataHome: session.makeDataHome(), user: session.user });
}

// The app's own command line as the session's user, on the data folder of `app`.
function runCommandLine(app: DesktopApp, args: string[]) {
  return session.runAs(desktopBinary, args, {
    env: { ...session.env, XDG_DATA_HOME: app.dataHome },
  });
}

interface Payload {
  kind: string;
  content: string;
  contentHash: string;
  imageBase64: string | null;
  width: number | null;
  height: number | null;
}

async function copies(app: DesktopApp): Promise<Payload[]> {
  return (await events(app.page, 'clipboard-changed')) as Payload[];
}

async function events(page: DesktopApp['page'], name: string): Promise<unknown[]> {
  return (await recordedEvents(page!)).filter((e) => e.event === name).map((e) => e.payload);
}

async function shownAndFocused(app: DesktopApp): Promise<boolean> {
  const window = await session.windowOf(app.pid);
  return window?.visible === true && window.focused;
}

async function hidden(app: DesktopApp): Promise<boolean> {
  const window = await session.windowOf(app.pid);
  return window === null || window.visible !== true;
}

async function hide(app: DesktopApp): Promise<void> {
  await invoke(app.page!, 'hide_window');
  await waitFor('the window hidden in the tree', () => hidden(app));
}

// Processes running the app binary on the data folder of `app` (other runs may share the user).
function instancesOn(app: DesktopApp): number {
  const binary = realpathSync(desktopBinary);
  return readdirSync('/proc')
    .filter((entry) => /^\d+$/.test(entry))
    .filter((pid) => {
      try {
        return (
          readlinkSync(`/proc/${pid}/exe`) === binary &&
          readFileSync(`/proc/${pid}/environ`, 'utf8')
            .split('\0')
            .includes(`XDG_DATA_HOME=${app.dataHome}`)
        );
      } catch {
        return false;
      }
    }).length;
}

async function notesOn(app: DesktopApp): Promise<unknown> {
  const info = await invoke(app.page!, 'get_platform_info');
  return info.ok ? (info.value as { notes?: unknown }).notes : info.error;
}

// The settings screen's lines under the OS line, screenshotted in both themes.
async function settingsNotes(app: DesktopApp, shot: string): Promise<string[]> {
  const page = app.page!;
  await invoke(page, 'show_window');
  await openSettings(page);
  await page.evaluate(() => document.querySelector('.fw-platform-line')?.scrollIntoView());
  for (const theme of ['light', 'dark']) {
    await page.evaluate(
      (value) => document.documentElement.setAttribute('data-theme', value),
      theme,
    );
    await page.screenshot({ path: path.join(shots, `${shot}-${theme}.png`) });
  }
  return page.locator('.fw-platform-note').allInnerTexts();
}

describe('started as a desktop starts it: WAYLAND_DISPLAY and DISPLAY, no QT_QPA_PLATFORM', () => {
  let app: DesktopApp;

  beforeAll(async () => {
    app = await startInSession();
    await recordEvents(app.page!, ['clipboard-changed', 'picker-shown']);
  });

  afterAll(async () => {
    await app?.stop();
  });

  test('runs on XWayland and, hidden, captures Wayland copies in order, images with their size, but not its own writes', async () => {
    expect(app.output()).toMatch(/^Ferrowyn Desktop runs on XWayland \(DISPLAY :\d+\)/m);
    await hide(app);
    const texts = async () =>
      (await copies(app)).filter((p) => p.kind === 'text').map((p) => p.content);

    await session.wlCopy('copied in a Wayland app');
    await waitFor('the first copy', async () => (await texts()).length === 1);
    await session.wlCopy('and a second one');
    await waitFor('the second copy', async () => (await texts()).length === 2);

    const png = await makeImage('gradient:red-blue', 40, 30, 'png');
    await session.wlCopy(png, 'image/png');
    const image = await waitFor('the image', async () =>
      (await copies(app)).find((p) => p.kind === 'image'),
    );
    expect(image).toMatchObject({ content: 'Clipboard Image (40x30)', width: 40, height: 30 });
    expect(image.contentHash).toBe(sha256Hex(storedImage(app.dataHome, image.contentHash)));

    // The app's own write reaches Wayland clients and is not reported back; a later copy shows
    // the watcher went on looking meanwhile.
    expect(await invoke(app.page!, 'write_clipboard_text', { text: 'written by the app' })).toEqual(
      { ok: true, value: null },
    );
    await waitFor('the write pasted in a Wayland app', async () =>
      (await session.wlPaste()) === 'written by the app' ? true : null,
    );
    await session.wlCopy('copied after the write');
    await waitFor('the copy after the write', async () => (await texts()).length >= 3);
    expect(await texts()).toEqual([
      'copied in a Wayland app',
      'and a second one',
      'copied after the write',
    ]);
    expect(await hidden(app)).toBe(true);
    expect(await events(app.page, 'picker-shown')).toEqual([]);
  });

  test('--toggle-picker shows the running instance, focused; a plain start hands over and leaves one instance', async () => {
    await clearEvents(app.page!);
    const toggled = await runCommandLine(app, ['--toggle-picker']);
    expect(toggled).toMatchObject({ code: 0 });
    await waitFor(
      'picker-shown',
      async () => (await events(app.page, 'picker-shown')).length === 1,
    );
    await waitFor('the window visible and focused in the tree', () => shownAndFocused(app));

    await hide(app);
    const second = await runCommandLine(app, []);
    expect(second).toMatchObject({ code: 0 });
    await waitFor(
      'picker-shown',
      async () => (await events(app.page, 'picker-shown')).length === 2,
    );
    await waitFor('the window visible and focused in the tree', () => shownAndFocused(app));
    expect(instancesOn(app)).toBe(1);
  });

  test("another user's request is refused and runs nothing", async () => {
    await waitFor('the window shown and focused', () => shownAndFocused(app));
    await clearEvents(app.page!);
    // Root passes the owner-only socket's file permissions, so only the peer check stands in its
    // way. Had the request run, the window would be hidden now and the user's toggle below would
    // show it again.
    const home = mkdtempSync(path.join(tmpdir(), 'fw-e2e-other-user-'));
    try {
      const refused = await finish(
        spawn(desktopBinary, ['--toggle-picker'], {
          env: {
            PATH: process.env.PATH,
            HOME: home,
            XDG_RUNTIME_DIR: session.runtimeDir,
            XDG_DATA_HOME: app.dataHome,
            QT_QPA_PLATFORM: 'offscreen',
          },
        }),
      );
      expect(refused.code).toBe(1);
      expect(refused.stderr).toMatch(
        /^error while running Ferrowyn Desktop: the instance running at .* refused the request$/m,
      );
    } finally {
      rmSync(home, { recursive: true, force: true });
    }
    expect(await runCommandLine(app, ['--toggle-picker'])).toMatchObject({ code: 0 });
    await waitFor('the window hidden by the toggle', () => hidden(app));
    expect(await events(app.page, 'picker-shown')).toEqual([]);
    expect(instancesOn(app)).toBe(1);
  });

  test('with no desktop portal the settings screen says how to bind the shortcut', async () => {
    expect(app.output()).toMatch(/the desktop portal did not bind the picker shortcut/);
    expect(await notesOn(app)).toEqual([BIND_NOTE]);
    expect(await settingsNotes(app, 'wayland-settings-no-portal')).toEqual([BIND_NOTE]);
  });
});

describe('with the desktop portal on the session bus', () => {
  let app: DesktopApp;
  let portal: Awaited<ReturnType<typeof startPortalStandIn>>;

  beforeAll(async () => {
    portal = await startPortalStandIn(session.busAddress);
    app = await startInSession();
    await recordEvents(app.page!, ['picker-shown']);
  });

  afterAll(async () => {
    await app?.stop();
    await portal?.stop();
  });

  test('binds "toggle-picker" and an Activated signal shows the picker, focused', async () => {
    await waitFor('the shortcut bound', () => /bound the picker shortcut/.test(app.output()));
    expect(portal.calls().map((call) => call.event)).toEqual(['CreateSession', 'BindShortcuts']);
    const [created, bound] = portal.calls();
    expect(bound).toMatchObject({
      session: created!.session,
      shortcuts: [
        {
          id: 'toggle-picker',
          description: 'Show the clip picker',
          preferred_trigger: 'CTRL+SHIFT+v',
        },
      ],
    });
    expect(await notesOn(app)).toBeUndefined();

    await hide(app);
    await portal.activate('toggle-picker');
    await waitFor(
      'picker-shown',
      async () => (await events(app.page, 'picker-shown')).length === 1,
    );
    await waitFor('the window visible and focused in the tree', () => shownAndFocused(app));
    // An activation of a shortcut that is not ours does nothing; the next of ours hides again.
    await portal.activate('something-else');
    await portal.activate('toggle-picker');
    await waitFor('the window hidden', () => hidden(app));
    expect(await events(app.page, 'picker-shown')).toHaveLength(1);
  });
});

test('without XWayland it runs on Wayland and the settings screen says capture needs XWayland', async () => {
  const app = await startInSession(session.waylandOnly);
  try {
    expect(app.output()).toMatch(/^Ferrowyn Desktop runs on Wayland: the session has no XWayland/m);
    expect(await notesOn(app)).toEqual([CAPTURE_NOTE, BIND_NOTE]);
    expect(await settingsNotes(app, 'wayland-settings-no-xwayland')).toEqual([
      CAPTURE_NOTE,
      BIND_NOTE,
    ]);
  } finally {
    await app.stop();
  }
});

test("a crashed instance's socket does not block the next start on its data folder", async () => {
  const dataHome = session.makeDataHome();
  const crashed = await startApp(session.display, { dataHome, user: session.user });
  expect((await crashed.signal('SIGKILL')).signal).toBe('SIGKILL');
  expect(
    readdirSync(session.runtimeDir).filter((name) => name.startsWith('ferrowyn-desktop-')),
  ).not.toEqual([]);
  const next = await startApp(session.display, { dataHome, user: session.user });
  try {
    expect(await invoke(next.page!, 'get_capture_paused')).toEqual({ ok: true, value: false });
    expect(await runCommandLine(next, ['--toggle-picker'])).toMatchObject({ code: 0 });
  } finally {
    await next.stop();
  }
});

function finish(child: ChildProcess): Promise<{ code: number | null; stderr: string }> {
  return new Promise((resolve, reject) => {
    let stderr = '';
    child.stderr?.on('data', (chunk: Buffer) => (stderr += chunk.toString()));
    child.once('error', reject);
    child.once('close', (code) => resolve({ code, stderr }));
  });
}
