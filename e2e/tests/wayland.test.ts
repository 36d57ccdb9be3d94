// The real app in a Wayland session (headless sway with XWayland, run as a throw-away user):
// started as a desktop starts it its window runs on XWayland while the clipboard goes through the
// compositor's data control, with or without XWayland: hidden, it captures Wayland copies in
// order, skips concealed ones and not its own writes, which Wayland clients paste; XWayland's
// mirror is the fallback. One instance per data folder takes --toggle-picker and later starts, and
// refuses other users; the picker shortcut is bound through the desktop portal (a stand-in on a
// private bus), and without one, or without a way to the clipboard while hidden, the settings
// screen says what to do.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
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
  'Clipboard capture needs XWayland here: this compositor offers no data control, so copies made while this window is hidden are missed';
const DATA_CONTROL = 'Wayland (wlr-data-control)';
// Keeps the clipboard on XWayland's mirror, as in a session whose compositor lacks data control.
const NO_DATA_CONTROL = { FERROWYN_BENCH_XWAYLAND_CLIPBOARD: '1' };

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

function startInSession(
  display: XDisplay = session.display,
  env: Record<string, string> = {},
): Promise<DesktopApp> {
  return startApp(display, { dataHome: session.makeDataHome(), user: session.user, env });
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

async function texts(app: DesktopApp): Promise<string[]> {
  return (await copies(app)).filter((p) => p.kind === 'text').map((p) => p.content);
}

// A Wayland copy of `text`, once the app has reported it.
async function copyAndSee(app: DesktopApp, text: string): Promise<void> {
  await session.wlCopy(text);
  await waitFor(`"${text}" captured`, async () => (await texts(app)).includes(text));
}

// 8-bit RGBA pixels of an encoded image, to compare images across encoders.
function pixels(image: Buffer): Buffer {
  return execFileSync('convert', ['-', '-depth', '8', 'rgba:-'], { input: image });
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

async function platformInfo(app: DesktopApp): Promise<{ notes?: unknown; clipboard?: unknown }> {
  const info = await invoke(app.page!, 'get_platform_info');
  if (!info.ok) throw new Error(String(info.error));
  return info.value as { notes?: unknown; clipboard?: unknown };
}

async function notesOn(app: DesktopApp): Promise<unknown> {
  return (await platformInfo(app)).notes;
}

// The settings screen's OS line and the lines under it, screenshotted in both themes.
async function settingsLines(app: DesktopApp, shot: string): Promise<string[]> {
  const notes = await settingsNotes(app, shot);
  // The OS line is the element's own text; the notes are its children.
  const line = await app.page!.evaluate(
    () => document.querySelector('.fw-platform-line')?.firstChild?.textContent ?? '',
  );
  return [line, ...notes];
}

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

  test('its window runs on XWayland while the clipboard goes through data control', async () => {
    expect(app.output()).toMatch(/^Ferrowyn Desktop runs on XWayland \(DISPLAY :\d+\)/m);
    expect(app.output()).toMatch(
      /^Ferrowyn Desktop reads and writes the clipboard through the compositor's wlr-data-control-unstable-v1$/m,
    );
    expect((await platformInfo(app)).clipboard).toBe(DATA_CONTROL);
    await hide(app);
    await copyAndSee(app, 'copied in a Wayland app');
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

describe('with XWayland switched off: the clipboard through data control alone', () => {
  let app: DesktopApp;

  beforeAll(async () => {
    app = await startInSession(session.waylandOnly);
    await recordEvents(app.page!, ['clipboard-changed']);
    await hide(app);
  });

  afterAll(async () => {
    await app?.stop();
  });

  test('hidden, it captures texts in order and an image, and not its own writes, which Wayland clients paste', async () => {
    expect(app.output()).toMatch(/^Ferrowyn Desktop runs on Wayland: the session has no XWayland/m);
    // Each copy is seen before the next: a copy that the next one replaces before it is read is
    // gone from the clipboard (its owner has stopped offering it).
    await copyAndSee(app, 'first native copy');
    await copyAndSee(app, 'second native copy');
    await copyAndSee(app, 'third native copy');

    const png = await makeImage('gradient:red-blue', 40, 30, 'png', ['-depth', '8']);
    await session.wlCopy(png, 'image/png');
    const image = await waitFor('the image', async () =>
      (await copies(app)).find((p) => p.kind === 'image'),
    );
    expect(image).toMatchObject({ content: 'Clipboard Image (40x30)', width: 40, height: 30 });
    // The host keeps the image; the page gets its fingerprint alone.
    expect(image.imageBase64).toBeNull();
    const stored = storedImage(app.dataHome, image.contentHash);
    expect(image.contentHash).toBe(sha256Hex(stored));
    expect(pixels(stored)).toEqual(pixels(png));

    expect(await invoke(app.page!, 'write_clipboard_text', { text: 'written by the app' })).toEqual(
      { ok: true, value: null },
    );
    expect(await session.wlPaste()).toBe('written by the app');
    // The captured image written back: Wayland clients paste the same pixels as PNG.
    expect(
      await invoke(app.page!, 'write_clipboard_stored_image', { fingerprint: image.contentHash }),
    ).toEqual({ ok: true, value: null });
    expect(await session.wlPasteTypes()).toEqual(['image/png']);
    expect(pixels(await session.wlPasteBytes('image/png'))).toEqual(pixels(png));

    // A copy after the writes shows the watcher went on looking meanwhile.
    await copyAndSee(app, 'copied after the writes');
    expect(await texts(app)).toEqual([
      'first native copy',
      'second native copy',
      'third native copy',
      'copied after the writes',
    ]);
    expect((await copies(app)).filter((p) => p.kind === 'image')).toHaveLength(1);
  });

  test('a copy that offers the password-manager hint is skipped; its own concealed writes carry it', async () => {
    await clearEvents(app.page!);
    const asked = await session.offer([
      ['text/plain;charset=utf-8', 'hunter2 from the password manager'],
      ['x-kde-passwordManagerHint', 'secret'],
    ]);
    // The watcher asks for the hint alone, and never for the secret itself.
    await waitFor('the watcher to read the hint', () => asked().length > 0);
    await copyAndSee(app, 'copied after the secret');
    expect(asked()).toEqual(['x-kde-passwordManagerHint']);

    expect(
      await invoke(app.page!, 'write_clipboard_text', {
        text: 'revealed from the vault',
        concealed: true,
      }),
    ).toEqual({ ok: true, value: null });
    expect(await session.wlPasteTypes()).toEqual(
      expect.arrayContaining(['text/plain;charset=utf-8', 'x-kde-passwordManagerHint']),
    );
    expect((await session.wlPasteBytes('x-kde-passwordManagerHint')).toString()).toBe('secret');
    expect(await session.wlPaste()).toBe('revealed from the vault');
    await copyAndSee(app, 'copied after the reveal');
    expect(await texts(app)).toEqual(['copied after the secret', 'copied after the reveal']);
  });

  test('the settings screen names the way and has no capture note', async () => {
    expect(await settingsLines(app, 'wayland-settings-data-control')).toEqual([
      `OS: linux/x86_64 · Session: wayland · Clipboard: ${DATA_CONTROL} · Hotkey: Ctrl+Shift+V`,
      BIND_NOTE,
    ]);
  });
});

test("where the compositor gives no data control, XWayland's mirror captures hidden and takes the writes", async () => {
  // A Wayland display that does not answer fails the data-control connection as a compositor
  // without the protocol does; the window and the clipboard are then XWayland's.
  const app = await startInSession(session.display, { WAYLAND_DISPLAY: 'wayland-none' });
  try {
    expect(app.output()).toMatch(
      /^Ferrowyn Desktop reaches the clipboard through XWayland, not Wayland's data control: no Wayland compositor answers at WAYLAND_DISPLAY$/m,
    );
    await recordEvents(app.page!, ['clipboard-changed']);
    await hide(app);
    await copyAndSee(app, 'copied into the mirror');
    expect(await invoke(app.page!, 'write_clipboard_text', { text: 'written to X' })).toEqual({
      ok: true,
      value: null,
    });
    await waitFor('the write pasted in a Wayland app', async () =>
      (await session.wlPaste()) === 'written to X' ? true : null,
    );
    await copyAndSee(app, 'copied after the X write');
    expect(await texts(app)).toEqual(['copied into the mirror', 'copied after the X write']);
    expect((await platformInfo(app)).clipboard).toBe('XWayland');
  } finally {
    await app.stop();
  }
});

test('without XWayland nor data control the settings screen says capture needs XWayland', async () => {
  const app = await startInSession(session.waylandOnly, NO_DATA_CONTROL);
  try {
    expect(await notesOn(app)).toEqual([CAPTURE_NOTE, BIND_NOTE]);
    expect(await settingsLines(app, 'wayland-settings-no-xwayland')).toEqual([
      'OS: linux/x86_64 · Session: wayland · Clipboard: Wayland (focused window only) · Hotkey: Ctrl+Shift+V',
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
