// Idle cost of the whole app, beside CopyQ in the same run: CPU in percent of one core and
// context switches per second over every thread of each process tree, and the messages on its
// private session bus, over FW_BENCH_IDLE_SECONDS (60 by default) in four states: shown and
// untouched as after start, hidden, hidden with a 1600×1600 image held on the clipboard, and
// signed in and hidden with the realtime channel live, the account then holding that image and a
// text (CopyQ has no account: its row shows its hidden figures). Each app has its own Xvfb with openbox and trayer and its own session bus;
// nothing is attached to the page while a state is measured. It prints figures and checks only
// that each state was reached, never how much it costs. FW_BENCH_VERBOSE=1 also prints the five
// busiest threads of each of our states.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, expect, test } from 'vitest';
import {
  connectToPage,
  delay,
  findMainWindow,
  isMapped,
  invoke,
  makeImage,
  recordArrivals,
  arrivals,
  run,
  serviceEnv,
  signInWithEmail,
  startApp,
  startDisplay,
  startService,
  startSessionBus,
  totalPssMiB,
  treeUsage,
  usageBetween,
  waitFor,
  watchRealtimeJoins,
  xclipCopy,
  type DesktopApp,
  type SessionBus,
  type XDisplay,
} from '../../e2e/harness';
import { stopProcess } from '../../e2e/harness/processes';

const seconds = Number(process.env.FW_BENCH_IDLE_SECONDS ?? 60);
// After each change of state, before measuring: start-up work, a sync, a capture all end first.
const settleMs = Number(process.env.FW_BENCH_SETTLE_MS ?? 8000);

interface Figures {
  cpuPercent: number;
  switchesPerSecond: number;
  threads: number;
  busiest: string[];
  busMessages: number;
  busSample: string[];
  pssMiB: number;
}

type State =
  'shown, untouched' | 'hidden' | 'hidden, 1600×1600 image held' | 'signed in, hidden, live';
const states: State[] = [
  'shown, untouched',
  'hidden',
  'hidden, 1600×1600 image held',
  'signed in, hidden, live',
];

const cleanups: (() => Promise<void>)[] = [];
afterAll(async () => {
  for (const cleanup of cleanups.reverse()) await cleanup().catch(() => undefined);
});

async function measure(pid: number, bus: SessionBus): Promise<Figures> {
  await delay(settleMs);
  const monitor = await bus.monitor();
  const before = treeUsage(pid);
  await delay(seconds * 1000);
  const after = treeUsage(pid);
  const messages = monitor.messages();
  await monitor.stop();
  const members = messages.map((line) => /member=(\w+)/.exec(line)?.[1] ?? line.split(' ')[0]!);
  return {
    ...usageBetween(before, after, seconds),
    busMessages: messages.length,
    busSample: [...new Set(members)].slice(0, 6),
    pssMiB: totalPssMiB(pid),
  };
}

async function desktop(): Promise<{ display: XDisplay; bus: SessionBus }> {
  const display = await startDisplay();
  cleanups.push(() => display.stop());
  const bus = await startSessionBus();
  cleanups.push(() => bus.stop());
  return { display, bus };
}

const photo = () => makeImage('plasma:fractal', 1600, 1600, 'png', ['-seed', '7', '-blur', '0x1']);

// Presses Ctrl+Shift+V until the window is mapped (or unmapped) as asked: a hotkey press on a
// shown window that lacks the focus brings it forward instead of hiding it.
async function toggleTo(display: XDisplay, main: string, shown: boolean): Promise<void> {
  for (let press = 0; press < 3; press += 1) {
    await run('xdotool', ['key', 'ctrl+shift+v'], display.env);
    const reached = await waitFor(
      'the window to toggle',
      async () => ((await isMapped(display, main)) === shown ? 'yes' : null),
      3000,
    ).catch(() => null);
    if (reached) return;
  }
  throw new Error(`the hotkey did not ${shown ? 'show' : 'hide'} the window`);
}

// Ours: each state is set up over CDP, which is then closed; attaching makes the page count as
// shown whatever the window does, so the window is then shown or hidden by the hotkey alone, as
// a user does, and the page hears of it as it would without CDP.
async function measureOurs(): Promise<Map<State, Figures>> {
  const service = await startService();
  cleanups.push(() => service.stop());
  const { display, bus } = await desktop();
  const app: DesktopApp = await startApp(display, { env: { ...serviceEnv(service), ...bus.env } });
  cleanups.push(() => app.stop().then(() => undefined));
  const main = await findMainWindow(display);
  let browser: Browser | null = app.browser;
  let page: Page = app.page!;
  await recordArrivals(page);
  const attach = async () => {
    if (!browser) ({ browser, page } = await connectToPage(app.cdpPort));
  };
  // Leaves the page alone with the window shown or hidden as asked.
  const detachInto = async (shown: boolean) => {
    await invoke(page, shown ? 'hide_window' : 'show_window');
    await browser?.close();
    browser = null;
    await toggleTo(display, main, shown);
  };
  const figures = new Map<State, Figures>();

  await detachInto(true);
  figures.set('shown, untouched', await measure(app.pid, bus));

  await attach();
  await detachInto(false);
  figures.set('hidden', await measure(app.pid, bus));

  await attach();
  await xclipCopy(display, await photo(), 'image/png');
  await waitFor('the image in the page', async () =>
    (await arrivals(page)).some((a) => a.content.startsWith('Clipboard Image')),
  );
  await detachInto(false);
  figures.set('hidden, 1600×1600 image held', await measure(app.pid, bus));

  await attach();
  await xclipCopy(display, 'idle benchmark text');
  await invoke(page, 'show_window');
  const joined = watchRealtimeJoins(page);
  const account = { email: `idle.${process.pid}@example.test`, password: 'idle-bench-password' };
  await signInWithEmail(page, account, 'Create Account');
  await waitFor('the realtime channel joined', () => joined());
  await detachInto(false);
  figures.set('signed in, hidden, live', await measure(app.pid, bus));
  return figures;
}

async function copyq(env: NodeJS.ProcessEnv, args: string[]): Promise<string> {
  return run('copyq', args, env);
}

// CopyQ from Debian with a fresh configuration, driven by its own command line.
async function measureCopyQ(): Promise<Map<State, Figures>> {
  const { display, bus } = await desktop();
  const home = mkdtempSync(path.join(tmpdir(), 'fw-bench-copyq-'));
  cleanups.push(async () => rmSync(home, { recursive: true, force: true }));
  const env = {
    ...display.env,
    ...bus.env,
    HOME: home,
    XDG_CONFIG_HOME: path.join(home, '.config'),
    XDG_DATA_HOME: path.join(home, '.local/share'),
  };
  const server: ChildProcess = spawn('copyq', [], { env, stdio: 'ignore' });
  cleanups.push(() => stopProcess(server));
  await waitFor('the CopyQ server', () => copyq(env, ['eval', '1']), 30_000, 200);
  const figures = new Map<State, Figures>();

  await copyq(env, ['show']);
  figures.set('shown, untouched', await measure(server.pid!, bus));

  await copyq(env, ['hide']);
  figures.set('hidden', await measure(server.pid!, bus));

  await xclipCopy(display, await photo(), 'image/png');
  await waitFor('the image in CopyQ', async () =>
    (await copyq(env, ['read', '?', '0'])).includes('image/png'),
  );
  figures.set('hidden, 1600×1600 image held', await measure(server.pid!, bus));
  return figures;
}

function row(label: string, figures: Figures | undefined): string {
  if (!figures) return `${label.padEnd(32)} (no such state)`;
  const cpu = figures.cpuPercent.toFixed(3).padStart(7);
  const switches = figures.switchesPerSecond.toFixed(1).padStart(7);
  const bus = String(figures.busMessages).padStart(4);
  const sample = figures.busMessages > 0 ? ` (${figures.busSample.join(', ')})` : '';
  return `${label.padEnd(32)} ${cpu} % ${switches}/s  ${bus} D-Bus messages${sample}, ${figures.threads} threads, PSS ${figures.pssMiB.toFixed(0)} MiB`;
}

test('idle CPU, context switches and D-Bus traffic, ours and CopyQ', async () => {
  const ours = await measureOurs();
  const theirs = await measureCopyQ();
  const lines = [`idle over ${seconds} s per state, CPU in % of one core, whole process tree:`];
  for (const state of states) {
    lines.push(`  ${state}`);
    const mine = ours.get(state);
    lines.push(`    ${row('ours', mine)}`);
    if (mine && process.env.FW_BENCH_VERBOSE) {
      lines.push(...mine.busiest.map((thread) => `        ${thread}`));
    }
    const baseline = theirs.get(state) ?? theirs.get('hidden');
    lines.push(`    ${row(theirs.has(state) ? 'CopyQ' : 'CopyQ (hidden)', baseline)}`);
    if (mine && baseline && baseline.cpuPercent > 0) {
      lines.push(`    ours / CopyQ CPU: ${(mine.cpuPercent / baseline.cpuPercent).toFixed(2)}x`);
    }
  }
  console.log(lines.join('\n'));
  expect(ours.size).toBe(states.length);
}, 1_200_000);
