// Wayland figures, printed beside the X11 figure of the same run: capture latency from starting a
// wl-copy in a headless sway session to the page receiving "clipboard-changed" (median and p95
// over 30 copies, the window hidden), the same for xclip on an Xvfb display, and from
// --toggle-picker to sway's tree showing the window focused (median over 10). It checks only that
// every copy and toggle arrived, never how fast.
import { afterAll, beforeAll, expect, test } from 'vitest';
import {
  captureLatencies,
  desktopBinary,
  invoke,
  median,
  percentile,
  recordArrivals,
  startApp,
  startDisplay,
  startWaylandSession,
  waitFor,
  xclipCopy,
  type DesktopApp,
  type WaylandSession,
  type XDisplay,
} from '../../e2e/harness';

const copies = 30;
const toggles = 10;
let session: WaylandSession;
let wayland: DesktopApp;
let display: XDisplay;
let x11: DesktopApp;

function summary(latencies: number[]): string {
  const sorted = [...latencies].sort((a, b) => a - b);
  return `median ${percentile(sorted, 50)} ms, p95 ${percentile(sorted, 95)} ms`;
}

beforeAll(async () => {
  session = await startWaylandSession();
  wayland = await startApp(session.display, {
    dataHome: session.makeDataHome(),
    user: session.user,
  });
  display = await startDisplay({ tray: false });
  x11 = await startApp(display);
  await recordArrivals(wayland.page!);
  await recordArrivals(x11.page!);
  await invoke(wayland.page!, 'hide_window');
  await invoke(x11.page!, 'hide_window');
});

afterAll(async () => {
  await x11?.stop();
  await display?.stop();
  await wayland?.stop();
  await session?.stop();
});

test('capture latency, Wayland (wl-copy, via XWayland) beside X11 (xclip)', async () => {
  const waylandLatencies = await captureLatencies(wayland.page!, copies, (text) =>
    session.wlCopy(text),
  );
  const x11Latencies = await captureLatencies(x11.page!, copies, (text) =>
    xclipCopy(display, text),
  );
  expect(waylandLatencies).toHaveLength(copies);
  expect(x11Latencies).toHaveLength(copies);
  console.log(
    `capture latency over ${copies} copies: Wayland ${summary(waylandLatencies)}; ` +
      `X11 ${summary(x11Latencies)}`,
  );
});

test('--toggle-picker to the window focused in sway’s tree', async () => {
  const latencies: number[] = [];
  const focused = async () => {
    const window = await session.windowOf(wayland.pid);
    return window?.visible === true && window.focused;
  };
  for (let i = 0; i < toggles; i++) {
    await invoke(wayland.page!, 'hide_window');
    await waitFor('the window hidden', async () => !(await focused()));
    const started = Date.now();
    const done = await session.runAs(desktopBinary, ['--toggle-picker'], {
      env: { ...session.env, XDG_DATA_HOME: wayland.dataHome },
    });
    expect(done.code).toBe(0);
    await waitFor('the window focused', focused, 20_000, 5);
    latencies.push(Date.now() - started);
  }
  console.log(
    `--toggle-picker to focused over ${toggles} toggles: median ${median(latencies)} ms ` +
      `(the command's own start-up included)`,
  );
});
