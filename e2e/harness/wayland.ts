// A private Wayland session for one test file: headless sway with XWayland and a private session
// bus, run as an unprivileged throw-away user (sway refuses root), with the tools to act in it as
// that user: Wayland clipboard copies, sway's window tree, the app's own command line.
import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import {
  chmodSync,
  chownSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { desktopBinary } from './app';
import type { XDisplay } from './display';
import { throwawayUser, type SessionUser } from './localUser';
import { stopProcess, waitFor } from './processes';

// The stand-in clipboard owner built beside the app: several MIME types in one copy.
const offerBinary = path.join(path.dirname(desktopBinary), 'fw-data-control-offer');

// The throw-away user that runs the session when the tests run as root.
export const WAYLAND_TEST_USER = 'ferrowyn-wltest';

export interface Finished {
  code: number | null;
  stdout: string;
  // The same bytes, for binary output.
  stdoutBytes: Buffer;
  stderr: string;
}

// One window of sway's tree (`swaymsg -t get_tree`), with the members the tests read.
export interface SwayNode {
  type: string;
  name: string | null;
  pid?: number;
  shell?: string;
  visible?: boolean;
  focused: boolean;
  nodes: SwayNode[];
  floating_nodes: SwayNode[];
}

export interface WaylandSession {
  user: SessionUser;
  // The user's XDG_RUNTIME_DIR (0700, the user's own).
  runtimeDir: string;
  // Everything the user's programs get: XDG_RUNTIME_DIR, WAYLAND_DISPLAY, DISPLAY (XWayland),
  // XDG_SESSION_TYPE=wayland, the private bus, sway's IPC socket. No QT_QPA_PLATFORM.
  env: NodeJS.ProcessEnv;
  // The session as startApp's display: the app starts as a desktop starts it, with both
  // WAYLAND_DISPLAY and DISPLAY set.
  display: XDisplay;
  // The same without DISPLAY: a Wayland session with no XWayland.
  waylandOnly: XDisplay;
  // The private session bus (no desktop portal on it unless a test puts one there).
  busAddress: string;
  // A fresh data folder the user owns; removed with the session.
  makeDataHome(): string;
  // Runs a program as the user to its end; `input` goes to its standard input.
  runAs(
    command: string,
    args: string[],
    options?: { env?: NodeJS.ProcessEnv; input?: Buffer | string },
  ): Promise<Finished>;
  // The copy a Wayland client makes: wl-copy as the user (it serves the data in the background),
  // as text unless `mimeType` says otherwise.
  wlCopy(data: Buffer | string, mimeType?: string): Promise<void>;
  // What a Wayland client pastes: wl-paste as the user.
  wlPaste(): Promise<string>;
  // The bytes of one of the clipboard's types, and the list of them, as wl-paste sees them.
  wlPasteBytes(mimeType: string): Promise<Buffer>;
  wlPasteTypes(): Promise<string[]>;
  // A copy offering every [MIME type, value] pair at once, as password managers make: the owner
  // holds the clipboard (through data control) when this settles, until the next copy. Answers
  // the types it was asked for so far, in order.
  offer(values: [string, string][]): Promise<() => string[]>;
  // sway's window tree, and the window of the process `pid` in it (null when it has none).
  tree(): Promise<SwayNode>;
  windowOf(pid: number): Promise<SwayNode | null>;
  stop(): Promise<void>;
}

// As root: the throw-away user. Anyone else runs the session as themselves.
export function sessionUser(): SessionUser {
  if (process.getuid?.() !== 0) {
    const uid = process.getuid?.() ?? 0;
    return { name: String(uid), uid, gid: process.getgid?.() ?? 0 };
  }
  return throwawayUser(WAYLAND_TEST_USER);
}

function privateFolder(parent: string, name: string, user: SessionUser): string {
  const folder = path.join(parent, name);
  mkdirSync(folder, { mode: 0o700 });
  chownSync(folder, user.uid, user.gid);
  return folder;
}

// A session bus that lets any user in, so that the tests (root) can serve a stand-in on it.
function busConfig(socket: string): string {
  return `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=${socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`;
}

const swayConfig = `xwayland enable
exec sh -c 'printf "%s\\n%s\\n" "$WAYLAND_DISPLAY" "$DISPLAY" > "$XDG_RUNTIME_DIR/fw-session.tmp" && mv "$XDG_RUNTIME_DIR/fw-session.tmp" "$XDG_RUNTIME_DIR/fw-session"'
`;

function findNode(node: SwayNode, match: (node: SwayNode) => boolean): SwayNode | null {
  if (match(node)) return node;
  for (const child of [...node.nodes, ...node.floating_nodes]) {
    const found = findNode(child, match);
    if (found) return found;
  }
  return null;
}

export async function startWaylandSession(): Promise<WaylandSession> {
  const user = sessionUser();
  // Said at once rather than as a session whose app never starts.
  const reach = spawnSync('test', ['-x', desktopBinary], { uid: user.uid, gid: user.gid });
  if (reach.status !== 0) {
    throw new Error(
      `the session's user ${user.name} cannot run ${desktopBinary}: every folder above the ` +
        'checkout must let other users through (a clone inside an 0700 folder does not)',
    );
  }
  // The user passes through the folder (0755) but reads only what is made its own inside.
  const folder = mkdtempSync(path.join(tmpdir(), 'fw-wayland-'));
  chmodSync(folder, 0o755);
  const children: ChildProcess[] = [];
  const stop = async () => {
    for (const child of children.reverse()) await stopProcess(child);
    rmSync(folder, { recursive: true, force: true });
  };
  const asUser = { uid: user.uid, gid: user.gid };
  try {
    const runtimeDir = privateFolder(folder, 'runtime', user);
    const home = privateFolder(folder, 'home', user);
    const configFile = path.join(folder, 'sway.conf');
    writeFileSync(configFile, swayConfig, { mode: 0o644 });
    const busSocket = path.join(runtimeDir, 'bus');
    const busConfigFile = path.join(folder, 'bus.conf');
    writeFileSync(busConfigFile, busConfig(busSocket), { mode: 0o644 });
    const base: NodeJS.ProcessEnv = {
      PATH: '/usr/local/bin:/usr/bin:/bin',
      HOME: home,
      LANG: 'C.UTF-8',
      XDG_RUNTIME_DIR: runtimeDir,
    };

    const bus = spawn('dbus-daemon', ['--nofork', `--config-file=${busConfigFile}`], {
      ...asUser,
      env: base,
      stdio: 'ignore',
    });
    children.push(bus);
    const busAddress = `unix:path=${busSocket}`;
    await waitFor('the session bus', () => readdirSync(runtimeDir).includes('bus'));

    const sway = spawn('sway', ['-c', configFile], {
      ...asUser,
      env: {
        ...base,
        DBUS_SESSION_BUS_ADDRESS: busAddress,
        WLR_BACKENDS: 'headless',
        WLR_LIBINPUT_NO_DEVICES: '1',
        WLR_RENDERER: 'pixman',
      },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    children.push(sway);
    let swayOutput = '';
    sway.stderr?.on(
      'data',
      (chunk: Buffer) => (swayOutput = (swayOutput + chunk.toString()).slice(-4000)),
    );
    const [waylandDisplay, xDisplay] = await waitFor('sway to start its session', () => {
      if (sway.exitCode !== null) throw new Error(`sway exited ${sway.exitCode}: ${swayOutput}`);
      if (!readdirSync(runtimeDir).includes('fw-session')) return null;
      return readFileSync(path.join(runtimeDir, 'fw-session'), 'utf8').split('\n');
    });
    const ipc = readdirSync(runtimeDir).find((name) => name.startsWith('sway-ipc.'));
    if (!waylandDisplay || !xDisplay || !ipc) {
      throw new Error(
        `sway started without WAYLAND_DISPLAY, DISPLAY or its IPC socket: ${swayOutput}`,
      );
    }
    const env: NodeJS.ProcessEnv = {
      ...base,
      WAYLAND_DISPLAY: waylandDisplay,
      DISPLAY: xDisplay,
      XDG_SESSION_TYPE: 'wayland',
      XDG_CURRENT_DESKTOP: 'sway',
      DBUS_SESSION_BUS_ADDRESS: busAddress,
      SWAYSOCK: path.join(runtimeDir, ipc),
    };

    const runAs: WaylandSession['runAs'] = (command, args, options = {}) =>
      new Promise((resolve, reject) => {
        const child = spawn(command, args, { ...asUser, env: options.env ?? env });
        const stdout: Buffer[] = [];
        let stderr = '';
        child.stdout.on('data', (chunk: Buffer) => stdout.push(chunk));
        child.stderr.on('data', (chunk: Buffer) => (stderr += chunk.toString()));
        child.once('error', reject);
        child.once('close', (code) => {
          const stdoutBytes = Buffer.concat(stdout);
          resolve({ code, stdout: stdoutBytes.toString(), stdoutBytes, stderr });
        });
        // A program that exits without reading its input is no failure of ours.
        child.stdin.on('error', () => {});
        child.stdin.end(options.input ?? '');
      });
    const succeedBytes = async (command: string, args: string[], input?: Buffer | string) => {
      const done = await runAs(command, args, input === undefined ? {} : { input });
      if (done.code !== 0) throw new Error(`${command} exited ${done.code}: ${done.stderr}`);
      return done.stdoutBytes;
    };
    const succeed = async (command: string, args: string[], input?: Buffer | string) =>
      (await succeedBytes(command, args, input)).toString();
    const tree = async () => JSON.parse(await succeed('swaymsg', ['-t', 'get_tree'])) as SwayNode;
    await waitFor('sway to answer on its IPC socket', () => tree());

    const withoutX = { ...env };
    delete withoutX.DISPLAY;
    const asDisplay = (displayEnv: NodeJS.ProcessEnv): XDisplay => ({
      name: displayEnv.DISPLAY ?? waylandDisplay,
      env: displayEnv,
      width: 1920,
      height: 1080,
      stop,
    });
    let dataHomes = 0;
    return {
      user,
      runtimeDir,
      env,
      display: asDisplay(env),
      waylandOnly: asDisplay(withoutX),
      busAddress,
      makeDataHome: () => privateFolder(folder, `data-${(dataHomes += 1)}`, user),
      runAs,
      wlCopy: (data, mimeType) =>
        new Promise((resolve, reject) => {
          // wl-copy leaves a child serving the data; that child keeps no pipe of ours open.
          // Told the type, it offers the same text types without first running xdg-mime to
          // guess one, which costs it over 100 ms.
          const child = spawn('wl-copy', ['--type', mimeType ?? 'text/plain'], {
            ...asUser,
            env,
            stdio: ['pipe', 'ignore', 'ignore'],
          });
          child.once('error', reject);
          child.once('exit', (code) =>
            code === 0 ? resolve() : reject(new Error(`wl-copy exited ${code}`)),
          );
          child.stdin.end(data);
        }),
      wlPaste: () => succeed('wl-paste', ['--no-newline']),
      wlPasteBytes: (mimeType) => succeedBytes('wl-paste', ['--no-newline', '--type', mimeType]),
      wlPasteTypes: async () =>
        (await succeed('wl-paste', ['--list-types'])).split('\n').filter((type) => type !== ''),
      offer: async (values) => {
        // It ends by itself once another copy takes the clipboard; the session ends it otherwise.
        const owner = spawn(offerBinary, values.flat(), {
          ...asUser,
          env,
          stdio: ['ignore', 'pipe', 'pipe'],
        });
        children.push(owner);
        let said = '';
        owner.stdout.on('data', (chunk: Buffer) => (said += chunk.toString()));
        owner.stderr.on('data', (chunk: Buffer) => (said += chunk.toString()));
        await waitFor('the stand-in owner to take the clipboard', () => {
          if (owner.exitCode !== null) throw new Error(`fw-data-control-offer: ${said}`);
          return said.includes('offered\n');
        });
        return () =>
          said
            .split('\n')
            .filter((line) => line.startsWith('sent '))
            .map((line) => line.slice('sent '.length));
      },
      tree,
      windowOf: async (pid) => findNode(await tree(), (node) => node.pid === pid),
      stop,
    };
  } catch (error: unknown) {
    await stop();
    throw error;
  }
}
