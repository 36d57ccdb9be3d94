// Starting the real desktop app on a test display and reaching its page over CDP.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type Page } from 'playwright-core';
import type { XDisplay } from './display';
import { waitFor } from './processes';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// The built app: FERROWYN_DESKTOP_BIN, else build/host/ferrowyn-desktop of this checkout.
export const desktopBinary =
  process.env.FERROWYN_DESKTOP_BIN ?? path.join(repoRoot, 'build/host/ferrowyn-desktop');

export interface ExitInfo {
  code: number | null;
  signal: NodeJS.Signals | null;
}

export interface AppOptions {
  // Reuse a data folder (XDG_DATA_HOME) across starts; a fresh temp folder by default.
  dataHome?: string;
  // Extra environment for the app.
  env?: Record<string, string>;
  // Connect CDP and wait for the page (default true).
  connect?: boolean;
  // Run the app installed in this folder, a Debian root, through chroot; the data folder is made
  // inside that root.
  root?: string;
  // Run the app as this user (the tests run as root); pass a data folder the user owns.
  user?: { uid: number; gid: number };
  // Run this build of the app instead of desktopBinary (a benchmark's baseline).
  binary?: string;
}

export interface DesktopApp {
  child: ChildProcess;
  pid: number;
  dataHome: string;
  cdpPort: number;
  // Null when started with connect: false.
  browser: Browser | null;
  page: Page | null;
  // Settles when the process ends.
  exited: Promise<ExitInfo>;
  // Everything the app wrote to stdout and stderr so far.
  output(): string;
  // Sends a signal and waits for the exit.
  signal(name: NodeJS.Signals): Promise<ExitInfo>;
  // Ends the app (SIGTERM, then SIGKILL) and removes the data folder it created itself.
  stop(): Promise<ExitInfo>;
}

export async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      server.close(() => resolve(port));
    });
  });
}

// A fresh temp folder, inside `root`'s /tmp when given.
export function makeDataHome(root?: string): string {
  return mkdtempSync(
    path.join(root === undefined ? tmpdir() : path.join(root, 'tmp'), 'fw-e2e-data-'),
  );
}

// The page of the app, once its bridge is installed and the document has loaded. A benchmark that
// wants nothing attached to the page closes the browser (which only disconnects) and calls this
// again to reach the page once more.
export async function connectToPage(port: number): Promise<{ browser: Browser; page: Page }> {
  await waitFor('the app debugging endpoint', async () => {
    const response = await fetch(`http://127.0.0.1:${port}/json/version`);
    return response.ok;
  });
  const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`, { noDefaults: true });
  const page = await waitFor('the app page', () =>
    browser
      .contexts()
      .flatMap((context) => context.pages())
      .find((candidate) => candidate.url().startsWith('ferrowyn://app')),
  );
  // Polling, not animation frames: a hidden window draws no frames.
  await page.waitForFunction(
    () => document.readyState === 'complete' && window.__FERROWYN__ !== undefined,
    undefined,
    { polling: 50, timeout: 20_000 },
  );
  return { browser, page };
}

export async function startApp(display: XDisplay, options: AppOptions = {}): Promise<DesktopApp> {
  const ownDataHome = options.dataHome === undefined;
  const dataHome = options.dataHome ?? makeDataHome(options.root);
  const cdpPort = await freePort();
  let output = '';
  const [command, args] =
    options.root === undefined
      ? [options.binary ?? desktopBinary, []]
      : ['chroot', [options.root, '/usr/bin/ferrowyn-desktop']];
  const child = spawn(command, args, {
    env: {
      ...display.env,
      XDG_DATA_HOME:
        options.root === undefined ? dataHome : `/${path.relative(options.root, dataHome)}`,
      QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${cdpPort}`,
      ...options.env,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
    ...(options.user === undefined ? {} : { uid: options.user.uid, gid: options.user.gid }),
  });
  child.stdout?.on('data', (chunk: Buffer) => (output += chunk.toString()));
  child.stderr?.on('data', (chunk: Buffer) => (output += chunk.toString()));
  const exited = new Promise<ExitInfo>((resolve) =>
    child.once('exit', (code, signal) => resolve({ code, signal })),
  );

  let browser: Browser | null = null;
  const signal = async (name: NodeJS.Signals): Promise<ExitInfo> => {
    if (child.exitCode === null && child.signalCode === null) child.kill(name);
    return exited;
  };
  const stop = async (): Promise<ExitInfo> => {
    await browser?.close().catch(() => {});
    const timer = setTimeout(() => child.kill('SIGKILL'), 10_000);
    const info = await signal('SIGTERM');
    clearTimeout(timer);
    if (ownDataHome) rmSync(dataHome, { recursive: true, force: true });
    return info;
  };

  if (options.connect === false) {
    return {
      child,
      pid: child.pid ?? 0,
      dataHome,
      cdpPort,
      browser,
      page: null,
      exited,
      output: () => output,
      signal,
      stop,
    };
  }
  try {
    const connected = await Promise.race([
      connectToPage(cdpPort),
      exited.then((info) => {
        throw new Error(
          `the app exited (${info.code ?? info.signal}) before its page loaded:\n${output}`,
        );
      }),
    ]);
    browser = connected.browser;
    return {
      child,
      pid: child.pid ?? 0,
      dataHome,
      cdpPort,
      browser,
      page: connected.page,
      exited,
      output: () => output,
      signal,
      stop,
    };
  } catch (error: unknown) {
    await stop();
    throw error;
  }
}
