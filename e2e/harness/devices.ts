// A second device beside a test file's own app: its own X display (so it never sees the first
// one's clipboard), its own data folder, the same service.
import type { Page } from 'playwright-core';
import { startApp, type DesktopApp } from './app';
import { startDisplay, type XDisplay } from './display';

export interface SecondDevice {
  display: XDisplay;
  app: DesktopApp;
  page: Page;
  stop(): Promise<void>;
}

export async function startSecondDevice(env: Record<string, string>): Promise<SecondDevice> {
  const display = await startDisplay({ tray: false });
  try {
    const app = await startApp(display, { env });
    return {
      display,
      app,
      page: app.page!,
      stop: async () => {
        await app.stop();
        await display.stop();
      },
    };
  } catch (error: unknown) {
    await display.stop();
    throw error;
  }
}
