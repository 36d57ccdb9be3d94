// One test file's display and app: desktopSession() registers the hooks that start and stop them
// and hands back getters for the display, the app and its page.
import { rmSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import { makeDataHome, startApp, type AppOptions, type DesktopApp } from './app';
import { startDisplay, type DisplayOptions, type XDisplay } from './display';

export interface SessionOptions extends AppOptions {
  // How to start the display (for example { tray: false }).
  display?: DisplayOptions;
  // Start the app in beforeAll (default true). With false the file gets the display alone and
  // each test starts its app with restart().
  startApp?: boolean;
}

export interface DesktopSession {
  // Each getter throws when what it names is not there: before the hooks ran, or (page) for an
  // app started with connect: false.
  readonly display: XDisplay;
  readonly app: DesktopApp;
  readonly page: Page;
  // Stops the app if one runs and starts it again with the session's options and the same data
  // folder; `options` replace those for this start only. Rejects when the new app fails to start.
  restart(options?: AppOptions): Promise<DesktopApp>;
}

function notStarted(what: string): Error {
  return new Error(
    `desktopSession: ${what} is not started yet; use ctx.${what} inside a test or in a hook registered after desktopSession()`,
  );
}

// Call once at the top level of a test file. Hooks the file registers afterwards run once the
// display and app are up, and their afterAll hooks run before these are stopped.
export function desktopSession(options: SessionOptions = {}): DesktopSession {
  const { display: displayOptions, startApp: startAtOnce = true, ...appOptions } = options;
  let display: XDisplay | undefined;
  let app: DesktopApp | undefined;
  // The data folder the session made itself; it outlives restarts and goes in afterAll.
  let ownDataHome: string | undefined;

  const restart = async (overrides: AppOptions = {}): Promise<DesktopApp> => {
    if (!display) throw notStarted('display');
    const dataHome =
      overrides.dataHome ??
      app?.dataHome ??
      appOptions.dataHome ??
      (ownDataHome ??= makeDataHome());
    const previous = app;
    app = undefined;
    await previous?.stop();
    app = await startApp(display, { ...appOptions, ...overrides, dataHome });
    return app;
  };

  const runningApp = (): DesktopApp => {
    if (app) return app;
    if (!startAtOnce && display) {
      throw new Error('desktopSession: no app yet; with startApp: false, ctx.restart() starts it');
    }
    throw notStarted('app');
  };

  beforeAll(async () => {
    display = await startDisplay(displayOptions);
    if (startAtOnce) await restart();
  });

  afterAll(async () => {
    await app?.stop();
    await display?.stop();
    if (ownDataHome !== undefined) rmSync(ownDataHome, { recursive: true, force: true });
  });

  return {
    get display() {
      if (!display) throw notStarted('display');
      return display;
    },
    get app() {
      return runningApp();
    },
    get page() {
      const { page } = runningApp();
      if (!page) throw new Error('desktopSession: the app was started with connect: false');
      return page;
    },
    restart,
  };
}
