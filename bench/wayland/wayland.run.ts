// Wayland figures in one run, the window hidden: capture latency from starting a copy to the page
// receiving "clipboard-changed" (median and p95 over 30 copies, beside the copy command's own run
// time), a burst of 100 copies 30 ms apart (how many arrive, and whether in order) and the memory
// of the app's processes afterwards, for wl-copy in a headless sway session read through data
// control, the same read through XWayland's mirror (the fallback), and xclip on an Xvfb display;
// then from --toggle-picker to sway's tree showing the window focused (median over 10). It checks
// only that every latency copy and toggle arrived and that bursts kept their order, never how fast.
import { afterAll, beforeAll, expect, test } from 'vitest';
import {
  burstArrivals,
  captureLatencies,
  desktopBinary,
  invoke,
  median,
  percentile,
  recordArrivals,
  startApp,
  startDisplay,
  startWaylandSession,
  totalPssMiB,
  waitFor,
  xclipCopy,
  type DesktopApp,
  type WaylandSession,
  type XDisplay,
} from '../../e2e/harness';

const copies = 30;
const burstCopies = 100;
const burstSpacingMs = 30;
const toggles = 10;
let session: WaylandSession;
let display: XDisplay;

beforeAll(async () => {
  session = await startWaylandSession();
  display = await startDisplay({ tray: false });
});

afterAll(async () => {
  await display?.stop();
  await session?.stop();
});

function startInSession(env: Record<string, string> = {}): Promise<DesktopApp> {
  return startApp(session.display, { dataHome: session.makeDataHome(), user: session.user, env });
}

interface Way {
  label: string;
  start: () => Promise<DesktopApp>;
  copy: (text: string) => Promise<void>;
}

test('capture latency and a burst: Wayland native, through XWayland, and X11', async () => {
  const ways: Way[] = [
    { label: 'Wayland, data control', start: () => startInSession(), copy: session.wlCopy },
    {
      label: 'Wayland, XWayland mirror',
      start: () => startInSession({ FERROWYN_BENCH_XWAYLAND_CLIPBOARD: '1' }),
      copy: session.wlCopy,
    },
    { label: 'X11 (xclip)', start: () => startApp(display), copy: (t) => xclipCopy(display, t) },
  ];
  const figures: string[] = [];
  // One app at a time, so that no other reader of the same copies shares the machine with it.
  for (const way of ways) {
    const app = await way.start();
    try {
      await recordArrivals(app.page!);
      await invoke(app.page!, 'hide_window');
      // The copy command's own run is part of each latency: it is printed beside it.
      const commandTimes: number[] = [];
      const latencies = await captureLatencies(app.page!, copies, async (text) => {
        const started = Date.now();
        await way.copy(text);
        commandTimes.push(Date.now() - started);
      });
      expect(latencies).toHaveLength(copies);
      const burst = await burstArrivals(
        app.page!,
        way.copy,
        way.label,
        burstCopies,
        burstSpacingMs,
      );
      expect(burst.inOrder).toBe(true);
      const pss = totalPssMiB(app.pid);
      const sorted = [...latencies].sort((a, b) => a - b);
      figures.push(
        `${way.label}: latency over ${copies} copies median ${percentile(sorted, 50)} ms, ` +
          `p95 ${percentile(sorted, 95)} ms (the copy command alone: median ` +
          `${median(commandTimes)} ms); burst ${burst.arrived} of ${burstCopies} arrived ` +
          `in order, ${burstSpacingMs} ms asked, ${burst.madeSpacingMs.toFixed(1)} ms made; ` +
          `PSS of the app's processes afterwards ${pss.toFixed(1)} MiB`,
      );
    } finally {
      await app.stop();
    }
  }
  console.log(figures.join('\n'));
});

test('--toggle-picker to the window focused in sway’s tree', async () => {
  const app = await startInSession();
  try {
    const latencies: number[] = [];
    const focused = async () => {
      const window = await session.windowOf(app.pid);
      return window?.visible === true && window.focused;
    };
    for (let i = 0; i < toggles; i++) {
      await invoke(app.page!, 'hide_window');
      await waitFor('the window hidden', async () => !(await focused()));
      const started = Date.now();
      const done = await session.runAs(desktopBinary, ['--toggle-picker'], {
        env: { ...session.env, XDG_DATA_HOME: app.dataHome },
      });
      expect(done.code).toBe(0);
      await waitFor('the window focused', focused, 20_000, 5);
      latencies.push(Date.now() - started);
    }
    console.log(
      `--toggle-picker to focused over ${toggles} toggles: median ${median(latencies)} ms ` +
        `(the command's own start-up included)`,
    );
  } finally {
    await app.stop();
  }
});
