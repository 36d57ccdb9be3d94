// Clipboard owners the watcher meets on a user's desktop, started on the test display: a scripted
// owner that answers slowly (python3-xlib), xclip kept in the foreground so a test can end it, a
// GTK program that hands its clipboard over when it closes, an xterm that copies through OSC 52.
import { spawn, type ChildProcess } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { XDisplay } from './display';
import { run, stopProcess, tryRun, waitFor } from './processes';

const here = path.dirname(fileURLToPath(import.meta.url));

export interface Owner {
  child: ChildProcess;
  // Settles when the program has exited.
  exited: Promise<void>;
  // Everything it wrote to standard output so far.
  output(): string;
  stop(): Promise<void>;
}

function owner(child: ChildProcess): Owner {
  let output = '';
  child.stdout?.on('data', (chunk: Buffer) => (output += chunk.toString()));
  const exited = new Promise<void>((resolve) => child.once('exit', () => resolve()));
  return { child, exited, output: () => output, stop: () => stopProcess(child) };
}

async function started(o: Owner, line: string): Promise<Owner> {
  await waitFor(`"${line}" from the owner`, () => o.output().includes(line));
  return o;
}

export interface ScriptedOwnerSpec {
  // Target name → the text it answers with.
  targets: Record<string, string>;
  // How long it takes to answer each request (TARGETS included).
  delayMs?: number;
}

// Takes the clipboard and answers every request `delayMs` late; once another program takes the
// clipboard it still answers what it was asked before, then exits.
export function startScriptedOwner(display: XDisplay, spec: ScriptedOwnerSpec): Promise<Owner> {
  const child = spawn('/usr/bin/python3', [path.join(here, 'x11-owner.py'), JSON.stringify(spec)], {
    env: display.env,
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return started(owner(child), 'owned');
}

// xclip serving `data` as `target` in the foreground, until it is stopped or replaced.
export async function startXclipOwner(
  display: XDisplay,
  data: Buffer | string,
  target = 'UTF8_STRING',
): Promise<Owner> {
  const child = spawn('xclip', ['-quiet', '-selection', 'clipboard', '-t', target, '-i'], {
    env: display.env,
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  const o = owner(child);
  let said = '';
  child.stderr?.on('data', (chunk: Buffer) => (said += chunk.toString()));
  child.stdin?.end(data);
  await waitFor('xclip holding the clipboard', () => said.includes('Waiting for selection'));
  return o;
}

// The clipboard as `target` (xclip -o), or null when nobody offers it.
export function readClipboard(display: XDisplay, target = 'UTF8_STRING'): Promise<string | null> {
  return tryRun('xclip', ['-selection', 'clipboard', '-t', target, '-o'], display.env);
}

// The targets the clipboard's owner offers.
export async function clipboardTargets(display: XDisplay): Promise<string[]> {
  const out = await run('xclip', ['-selection', 'clipboard', '-t', 'TARGETS', '-o'], display.env);
  return out.split('\n').filter(Boolean);
}

export interface GtkCopy extends Owner {
  // Whether GTK found a clipboard manager to hand its clipboard to when it closes.
  persistence: boolean;
  // Ends the program as a user closing it does.
  close(): Promise<void>;
}

export async function startGtkCopy(display: XDisplay, text: string): Promise<GtkCopy> {
  const child = spawn('/usr/bin/python3', [path.join(here, 'gtk-copy.py'), text], {
    env: display.env,
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const o = await started(owner(child), 'copied');
  return {
    ...o,
    persistence: o.output().includes('persistence True'),
    close: async () => {
      child.stdin?.end('quit\n');
      await o.exited;
    },
  };
}

// An xterm of window class `windowClass` that copies `text` to the clipboard itself (OSC 52) and
// stays open; answers once the terminal owns the clipboard.
export async function startXtermCopy(
  display: XDisplay,
  windowClass: string,
  text: string,
): Promise<Owner> {
  const encoded = Buffer.from(text).toString('base64');
  const child = spawn(
    'xterm',
    [
      '-class',
      windowClass,
      '-xrm',
      `${windowClass}*allowWindowOps: true`,
      '-e',
      'sh',
      '-c',
      `printf '\\033]52;c;${encoded}\\a'; exec sleep 600`,
    ],
    { env: display.env, stdio: 'ignore' },
  );
  const o = owner(child);
  await waitFor(
    'the xterm owning the clipboard',
    async () => (await readClipboard(display)) === text,
  );
  return o;
}
