// End-to-end harness: a private X display, the real app on it, and its page over CDP.
//
// Every test file starts with one desktopSession() at its top level (files run one after another;
// see vitest.config.ts):
//
//   const ctx = desktopSession();            // beforeAll: Xvfb (-displayfd) + openbox + trayer, then
//                                            // the app (temp XDG_DATA_HOME, CDP on a free port);
//                                            // afterAll: stops both, removes the data folder
//   beforeAll(async () => {                  // hooks registered after it see both running
//     await recordEvents(ctx.page, ['picker-shown']);
//   });
//   test('...', async () => {
//     expect(await invoke(ctx.page, 'show_window')).toEqual({ ok: true, value: null });
//     await waitFor('picker-shown', async () => (await recordedEvents(ctx.page)).length > 0);
//     const main = await findMainWindow(ctx.display);   // xdotool/xprop/xwininfo helpers in x11.ts
//     await ctx.restart();                   // a new app on the same data folder
//   });
//
// desktopSession options: those of startApp (env: extra variables, dataHome: a folder of your own,
// connect: false: do not wait for the page, e.g. for start-up failures; root: run the app installed
// in a Debian root folder through chroot, as the packaging test does), display (e.g.
// { tray: false }), and startApp: false (the display alone; each test starts its app with
// ctx.restart(options), whose options count for that one start). ctx.display, ctx.app and ctx.page
// throw until the hooks ran. For a second instance beside the file's own, startApp(ctx.display)
// and stop it in the test. For a Wayland session, startWaylandSession() (wayland.ts: headless sway
// with XWayland and a private session bus, run as a throw-away user when the tests run as root)
// hands back a display for startApp(session.display, { dataHome: session.makeDataHome(),
// user: session.user }) and wl-copy, wl-paste, a copy of several types at once (offer) and sway's
// tree as that user; portal.ts puts a stand-in desktop portal on its bus. Page clicks need
// `click({ force: true })` because the web view's Chromium lacks checkVisibility.
export { startDisplay } from './display';
export type { DisplayOptions, XDisplay } from './display';
export { connectToPage, desktopBinary, freePort, makeDataHome, startApp } from './app';
export type { AppOptions, DesktopApp, ExitInfo } from './app';
export { desktopSession } from './session';
export type { DesktopSession, SessionOptions } from './session';
export { clearEvents, invoke, recordEvents, recordedEvents } from './page';
export type { InvokeOutcome, RecordedEvent } from './page';
export { delay, run, tryRun, waitFor } from './processes';
export {
  anonPssMiB,
  median,
  percentile,
  processTree,
  totalPrivateMiB,
  totalPssMiB,
  treeUsage,
  usageBetween,
} from './figures';
export type { TreeUsage } from './figures';
export { startSessionBus } from './bus';
export type { BusMonitor, SessionBus } from './bus';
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
  windowScreenshot,
  xdotool,
  xprop,
} from './x11';
export {
  CLIPS_KEY,
  localClipRecord,
  storeClips,
  storedClips,
  storeLongText,
  watchStoredLists,
} from './clips';
export { imageStoreFolder, storedImage, storedImageNames } from './images';
export {
  confirmClear,
  historyFileEnv,
  openClearSheet,
  removePinnedToo,
  runHistoryFile,
} from './history';
export type { ClearSheetView } from './history';
export { useTheme } from './theme';
export type { Theme } from './theme';
export type { Geometry } from './x11';
export { chooseTrayItem, openTrayMenu } from './tray';
export {
  copyBurst,
  dataUrlBytes,
  makeImage,
  makeScreenshot,
  pixelDigest,
  pngSize,
  sha256Hex,
  xclipBurst,
  xclipCopy,
  xclipPastePng,
} from './clipboard';
export {
  clipboardTargets,
  readClipboard,
  startGtkCopy,
  startScriptedOwner,
  startXclipOwner,
  startXtermCopy,
} from './owners';
export type { GtkCopy, Owner, ScriptedOwnerSpec } from './owners';
export { launchChromium, servePage, servePreview } from './preview';
export { startPasteTarget } from './paste-target';
export type { PasteTarget, PasteTargetOptions } from './paste-target';
export type { PreviewServer } from './preview';
export {
  NO_CREDENTIAL_STORE,
  openSettings,
  recordToasts,
  signedInEmail,
  signInWithEmail,
  signOut,
  submitEmailForm,
  toastMatching,
} from './account';
export type { Account } from './account';
export { watchRealtimeJoins } from './realtime';
export { installSigninBrowser } from './signinBrowser';
export type { SigninBrowser } from './signinBrowser';
export {
  callApi,
  restartService,
  serviceAuthenticate,
  serviceClipsOf,
  serviceEnv,
  startCallbackStandIn,
  startService,
  startServiceWithData,
} from './service';
export type { CallbackStandIn, RunningService, ServiceWithData } from './service';
export { startSecondDevice } from './devices';
export type { SecondDevice } from './devices';
export { sessionUser, startWaylandSession, WAYLAND_TEST_USER } from './wayland';
export type { Finished, SwayNode, WaylandSession } from './wayland';
export { throwawayUser } from './localUser';
export { forgeCallback, holdConnections } from './intruder';
export type { HeldConnections, HoldCounts } from './intruder';
export type { SessionUser } from './localUser';
export { startPortalStandIn } from './portal';
export type { PortalCall, PortalStandIn } from './portal';
export {
  arrivals,
  burstArrivals,
  captureLatencies,
  recordArrivals,
  type Arrival,
  type BurstOutcome,
} from './latency';
