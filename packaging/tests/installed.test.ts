// The installed packages, in the throw-away Debian root that packaging/tests/run made: the service
// serves with its packaged settings as its own user, and the desktop starts on a private display,
// loads the page built for the service its package names, and switches its start-at-login entry.
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { once } from 'node:events';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import {
  freePort,
  invoke,
  startApp,
  startDisplay,
  type DesktopApp,
  type XDisplay,
} from '../../e2e/harness';
import { authenticate, callApi } from '../../service/tests-js/service-process';

const execFileAsync = promisify(execFile);
const root = process.env.FERROWYN_PACKAGE_ROOT ?? '';
const serviceUser = 'ferrowyn-service:ferrowyn-service';

// Runs a program inside the root as the service user, with `input` on standard input; rejects
// when it fails.
async function asServiceUser(args: string[], input = ''): Promise<string> {
  const running = execFileAsync('chroot', [`--userspec=${serviceUser}`, root, ...args]);
  // A program that exits without reading its input may close the pipe first: its exit tells.
  running.child.stdin?.on('error', () => {});
  running.child.stdin?.end(input);
  return (await running).stdout;
}

function firstLine(child: ChildProcess): Promise<string> {
  return new Promise((resolve, reject) => {
    createInterface({ input: child.stdout! }).once('line', resolve);
    child.once('exit', (code) =>
      reject(new Error(`the service exited (${code}) before listening`)),
    );
  });
}

beforeAll(() => {
  if (!existsSync(path.join(root, 'var/lib/dpkg/status'))) {
    throw new Error('FERROWYN_PACKAGE_ROOT names no Debian root; run packaging/tests/run');
  }
});

describe('ferrowyn-service', () => {
  let service: ChildProcess;
  let baseUrl: string;

  beforeAll(async () => {
    const port = await freePort();
    const config = ['--config', '/etc/ferrowyn-service.conf'];
    await asServiceUser(
      ['/usr/sbin/ferrowyn-service', ...config, 'user', 'add', 'ada@example.com'],
      'first-run-1\n',
    );
    service = spawn(
      'chroot',
      [
        `--userspec=${serviceUser}`,
        root,
        '/usr/sbin/ferrowyn-service',
        ...config,
        '--listen',
        `127.0.0.1:${port}`,
      ],
      { stdio: ['ignore', 'pipe', 'inherit'] },
    );
    expect(await firstLine(service)).toBe(`listening on 127.0.0.1:${port}`);
    baseUrl = `http://127.0.0.1:${port}`;
  });

  afterAll(async () => {
    if (!service || service.exitCode !== null || service.signalCode !== null) return;
    const exited = once(service, 'exit');
    service.kill('SIGTERM');
    await exited;
  });

  test('an account added with the admin command signs in and lists its clips', async () => {
    const session = await authenticate(baseUrl, 'signin', 'ada@example.com', 'first-run-1');
    expect(session.user.email).toBe('ada@example.com');
    const clips = await callApi(baseUrl, 'GET', '/api/clips', undefined, session.access_token);
    expect(clips.status).toBe(200);
  });

  test('keeps its database in the packaged data folder, owned by the service user', async () => {
    const owner = await asServiceUser([
      '/usr/bin/stat',
      '-c',
      '%U',
      '/var/lib/ferrowyn-service/ferrowyn-service.sqlite3',
    ]);
    expect(owner.trim()).toBe('ferrowyn-service');
  });
});

describe('ferrowyn-desktop', () => {
  let display: XDisplay;
  let app: DesktopApp;
  let configHome: string;

  beforeAll(async () => {
    configHome = mkdtempSync(path.join(root, 'tmp', 'fw-config-'));
    display = await startDisplay();
    app = await startApp(display, {
      root,
      env: { XDG_CONFIG_HOME: `/${path.relative(root, configHome)}` },
    });
  });

  afterAll(async () => {
    await app?.stop();
    await display?.stop();
    rmSync(configHome, { recursive: true, force: true });
  });

  test('loads its page, built for the web service its package description names', async () => {
    const page = app.page!;
    expect(await page.title()).toBe('Ferrowyn Desktop');
    // The page's script has rendered into its root element.
    await page.waitForFunction(
      () => (document.body.firstElementChild?.childElementCount ?? 0) > 0,
      undefined,
      { polling: 50 },
    );

    const { stdout } = await execFileAsync('chroot', [
      root,
      'dpkg-query',
      '-W',
      '-f=${Description}',
      'ferrowyn-desktop',
    ]);
    const named = /talks to the web service at (\S+)\./.exec(stdout)?.[1];
    expect(named).toMatch(/^https?:\/\//);
    // The host writes the service it was built for into the page's security policy.
    const policy = await page.evaluate(
      () =>
        document
          .querySelector('meta[http-equiv="Content-Security-Policy"]')
          ?.getAttribute('content') ?? '',
    );
    const connectSources = /(?:^|; )connect-src ([^;]*)/.exec(policy)?.[1]?.split(' ') ?? [];
    expect(connectSources).toContain(named);
  });

  test('writes a valid start-at-login entry for the installed binary, and removes it', async () => {
    const entry = path.join(configHome, 'autostart', 'ferrowyn-desktop.desktop');
    expect(await invoke(app.page!, 'set_launch_at_login', { enabled: true })).toEqual({
      ok: true,
      value: null,
    });
    expect(readFileSync(entry, 'utf8')).toContain('\nExec=/usr/bin/ferrowyn-desktop\n');
    await execFileAsync('desktop-file-validate', [entry]);
    expect(await invoke(app.page!, 'get_launch_at_login')).toEqual({ ok: true, value: true });

    expect(await invoke(app.page!, 'set_launch_at_login', { enabled: false })).toEqual({
      ok: true,
      value: null,
    });
    expect(existsSync(entry)).toBe(false);
    expect(await invoke(app.page!, 'get_launch_at_login')).toEqual({ ok: true, value: false });
  });
});
