// A system browser for sign-in tests: an xdg-open (also named by BROWSER) that starts headless
// Chromium at the address the app opens, so the test can drive that page over DevTools.
import {
  chmodSync,
  existsSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium, type Browser, type Page } from 'playwright-core';
import { waitFor } from './processes';

export interface SigninBrowser {
  // PATH and BROWSER for the app, so its URL opener starts this browser.
  env: Record<string, string>;
  // Every address the app asked to open, in order.
  opened(): string[];
  // The page of the browser opened at an address that starts with `prefix`, once it has loaded.
  page(prefix: string): Promise<Page>;
  // Ends every browser the opener started and removes its files.
  close(): Promise<void>;
}

const chromiumBinary = process.env.CHROMIUM_BIN ?? '/usr/bin/chromium';

function openerScript(dir: string): string {
  const sandbox = process.getuid?.() === 0 ? ' --no-sandbox' : '';
  return `#!/bin/sh
# Opens "$1" in a headless Chromium of its own; its DevTools port appears in the profile folder.
profile=$(mktemp -d '${dir}/profile-XXXXXX')
printf '%s\\n' "$1" >> '${dir}/opened.txt'
'${chromiumBinary}' --headless=new${sandbox} --user-data-dir="$profile" --remote-debugging-port=0 \\
  --no-first-run --no-default-browser-check "$1" >/dev/null 2>&1 &
echo $! > "$profile/pid"
`;
}

// Sends the signal; answers whether the process was there to receive it.
function signal(pid: number, name: NodeJS.Signals | 0): boolean {
  try {
    process.kill(pid, name);
    return true;
  } catch {
    return false;
  }
}

export function installSigninBrowser(): SigninBrowser {
  const dir = mkdtempSync(path.join(tmpdir(), 'fw-e2e-browser-'));
  const opener = path.join(dir, 'xdg-open');
  writeFileSync(opener, openerScript(dir));
  chmodSync(opener, 0o755);
  const connected: Browser[] = [];
  const profiles = () =>
    readdirSync(dir)
      .filter((name) => name.startsWith('profile-'))
      .map((name) => path.join(dir, name));
  const opened = () => {
    const list = path.join(dir, 'opened.txt');
    return existsSync(list) ? readFileSync(list, 'utf8').split('\n').filter(Boolean) : [];
  };

  async function pageAt(prefix: string): Promise<Page> {
    return waitFor(`a browser page at ${prefix}`, async () => {
      for (const profile of profiles()) {
        const portFile = path.join(profile, 'DevToolsActivePort');
        if (!existsSync(portFile)) continue;
        const port = readFileSync(portFile, 'utf8').split('\n')[0];
        const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
        connected.push(browser);
        const page = browser
          .contexts()
          .flatMap((context) => context.pages())
          .find((candidate) => candidate.url().startsWith(prefix));
        if (page) {
          await page.waitForLoadState('load');
          return page;
        }
      }
      return null;
    });
  }

  return {
    env: { PATH: `${dir}:${process.env.PATH ?? ''}`, BROWSER: opener },
    opened,
    page: pageAt,
    async close() {
      for (const browser of connected) await browser.close().catch(() => {});
      const pids = profiles()
        .map((profile) => path.join(profile, 'pid'))
        .filter((file) => existsSync(file))
        .map((file) => Number(readFileSync(file, 'utf8')))
        .filter((pid) => pid > 0);
      for (const pid of pids) signal(pid, 'SIGTERM');
      // The profile folders go once their browsers have stopped writing to them.
      await waitFor('the sign-in browsers to end', () => pids.every((pid) => !signal(pid, 0)));
      rmSync(dir, { recursive: true, force: true });
    },
  };
}
