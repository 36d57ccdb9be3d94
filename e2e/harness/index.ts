// End-to-end harness: a private X display, the real app on it, and its page over CDP.
//
// Typical test file (files run one after another; see vitest.config.ts):
//
//   let display: XDisplay;
//   let app: DesktopApp;
//   beforeAll(async () => {
//     display = await startDisplay();        // Xvfb (-displayfd) + openbox + trayer
//     app = await startApp(display);         // temp XDG_DATA_HOME, CDP on a free 127.0.0.1 port
//   });
//   afterAll(async () => {
//     await app?.stop();                     // SIGTERM, waits for the exit, removes the data folder
//     await display?.stop();
//   });
//   test('...', async () => {
//     await recordEvents(app.page!, ['picker-shown']);
//     expect(await invoke(app.page!, 'show_window')).toEqual({ ok: true, value: null });
//     await waitFor('picker-shown', async () => (await recordedEvents(app.page!)).length > 0);
//     const main = await findMainWindow(display);   // xdotool/xprop/xwininfo helpers in x11.ts
//   });
//
// startApp options: dataHome (reuse a folder across restarts), env (extra variables),
// connect: false (do not wait for the page, e.g. for start-up failures), root (run the app installed
// in a Debian root folder through chroot, as the packaging test does). Page clicks need
// `click({ force: true })` because the web view's Chromium lacks checkVisibility.
export { startDisplay } from './display';
export type { DisplayOptions, XDisplay } from './display';
export { desktopBinary, freePort, makeDataHome, startApp } from './app';
export type { AppOptions, DesktopApp, ExitInfo } from './app';
export { clearEvents, invoke, recordEvents, recordedEvents } from './page';
export type { InvokeOutcome, RecordedEvent } from './page';
export { delay, run, tryRun, waitFor } from './processes';
export {
  activeWindow,
  clickWindow,
  findMainWindow,
  findTrayIcon,
  geometry,
  isMapped,
  openMenus,
  pressKeys,
  startOtherWindow,
  xdotool,
  xprop,
} from './x11';
export type { Geometry } from './x11';
export { dataUrlBytes, makeImage, sha256Hex, xclipCopy } from './clipboard';
export { servePreview } from './preview';
export type { PreviewServer } from './preview';
