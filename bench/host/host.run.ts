// Host figures as medians over several app starts: process start -> page load event, total PSS of
// the app's processes after 10 s idle, and Ctrl+Shift+V press -> window mapped and focused (as xev
// sees them). It prints figures and never fails on time. FW_BENCH_RUNS (at least 5) and
// FW_BENCH_IDLE_MS change the run count and the idle time.
import { spawn } from 'node:child_process';
import type { Page } from 'playwright-core';
import { test } from 'vitest';
import {
  activeWindow,
  delay,
  desktopSession,
  findMainWindow,
  invoke,
  isMapped,
  median,
  run,
  startApp,
  totalPssMiB,
  waitFor,
} from '../../e2e/harness';

const runs = Math.max(5, Number(process.env.FW_BENCH_RUNS ?? 5));
const idleMs = Number(process.env.FW_BENCH_IDLE_MS ?? 10_000);
const presses = 10;
// Every run starts and stops its own app on the one display.
const ctx = desktopSession({ startApp: false });

interface RunFigures {
  startToLoad: number;
  pssMiB: number;
  hotkey: number;
  xdotool: number;
}

// Milliseconds from each press to the window being both mapped and focused, after hiding it.
async function hotkeyLatencies(
  page: Page,
  main: string,
): Promise<{ latencies: number[]; overheads: number[] }> {
  // xev reports the window's MapNotify and FocusIn as they happen.
  const events: { kind: string; at: number }[] = [];
  const watcher = spawn('xev', ['-id', main, '-event', 'structure', '-event', 'focus'], {
    env: ctx.display.env,
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  watcher.stdout.on('data', (chunk: Buffer) => {
    const now = Date.now();
    for (const line of chunk.toString().split('\n')) {
      const kind = /^(MapNotify|FocusIn) event/.exec(line)?.[1];
      if (kind) events.push({ kind, at: now });
    }
  });
  await delay(300);
  const latencies: number[] = [];
  const overheads: number[] = [];
  try {
    for (let i = 0; i < presses; i++) {
      await invoke(page, 'hide_window');
      await waitFor('the window hidden', async () => !(await isMapped(ctx.display, main)));
      await delay(100);
      events.length = 0;
      // What handing a key to the X server through xdotool costs, on a lone Shift (a key that
      // exists, so xdotool does not remap the keyboard).
      const baseStart = Date.now();
      await run('xdotool', ['key', 'shift'], ctx.display.env);
      overheads.push(Date.now() - baseStart);
      const pressedAt = Date.now();
      await run('xdotool', ['key', 'ctrl+shift+v'], ctx.display.env);
      const shownAt = await waitFor('the window mapped and focused', () => {
        const mapped = events.find((e) => e.kind === 'MapNotify');
        const focused = events.find((e) => e.kind === 'FocusIn');
        return mapped && focused ? Math.max(mapped.at, focused.at) : false;
      });
      latencies.push(shownAt - pressedAt);
      if ((await activeWindow(ctx.display)) !== main) {
        console.log(`  press ${i + 1}: the window was shown but not focused`);
      }
    }
  } finally {
    watcher.kill('SIGTERM');
  }
  return { latencies, overheads };
}

async function oneRun(): Promise<RunFigures> {
  // startApp spawns the process at once; what comes before it is a free port and a temp folder.
  const startedAt = Date.now();
  const app = await startApp(ctx.display);
  try {
    const page = app.page!;
    const loadedAt = await page.evaluate(() => {
      const [navigation] = performance.getEntriesByType('navigation') as PerformanceNavigationTiming[];
      return performance.timeOrigin + (navigation?.loadEventStart ?? 0);
    });
    await delay(idleMs);
    const pssMiB = totalPssMiB(app.pid);
    const { latencies, overheads } = await hotkeyLatencies(page, await findMainWindow(ctx.display));
    return {
      startToLoad: loadedAt - startedAt,
      pssMiB,
      hotkey: median(latencies),
      xdotool: median(overheads),
    };
  } finally {
    await app.stop();
  }
}

test(`host figures over ${runs} starts`, async () => {
  const results: RunFigures[] = [];
  for (let i = 0; i < runs; i++) {
    const result = await oneRun();
    results.push(result);
    console.log(
      `run ${i + 1}: start->load ${result.startToLoad.toFixed(0)} ms, ` +
        `PSS ${result.pssMiB.toFixed(1)} MiB, hotkey->shown ${result.hotkey.toFixed(1)} ms ` +
        `(xdotool key alone ${result.xdotool.toFixed(1)} ms)`,
    );
  }
  const pick = (key: keyof RunFigures): number => median(results.map((r) => r[key]));
  console.log(
    [
      `median over ${runs} runs:`,
      `  process start -> page load event: ${pick('startToLoad').toFixed(0)} ms (target <= 400 ms)`,
      `  total PSS after ${idleMs / 1000} s idle: ${pick('pssMiB').toFixed(1)} MiB (target <= 200 MB)`,
      `  hotkey press -> window shown and focused: ${pick('hotkey').toFixed(1)} ms, ` +
        `of which xdotool itself ~${pick('xdotool').toFixed(1)} ms (target <= 50 ms)`,
    ].join('\n'),
  );
});
