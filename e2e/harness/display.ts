// A private X display for one test file: Xvfb (display number picked by the server through
// -displayfd, so runs never collide), openbox as the window manager and trayer as the tray host.
import { spawn, type ChildProcess } from 'node:child_process';
import type { Readable } from 'node:stream';
import { run, stopProcess, tryRun, waitFor } from './processes';

export interface XDisplay {
  // For example ":12".
  name: string;
  // process.env with DISPLAY set; pass it to every X tool.
  env: NodeJS.ProcessEnv;
  width: number;
  height: number;
  stop(): Promise<void>;
}

export interface DisplayOptions {
  width?: number;
  height?: number;
  // Start trayer (default true).
  tray?: boolean;
  // More Xvfb arguments, e.g. ['-extension', 'XTEST'] for a server without XTest.
  xvfbArgs?: string[];
}

function readDisplayNumber(stream: Readable): Promise<string> {
  return new Promise((resolve, reject) => {
    let text = '';
    stream.on('data', (chunk: Buffer) => {
      text += chunk.toString();
      const line = text.match(/^(\d+)\n/);
      if (line?.[1] !== undefined) resolve(line[1]);
    });
    stream.on('end', () => reject(new Error('Xvfb exited before naming its display')));
  });
}

// Openbox, once it has claimed the display. Now and then, on a busy machine, an openbox exits
// during start-up; a second one is started then, and the error names what the last one printed.
async function startWindowManager(env: NodeJS.ProcessEnv): Promise<ChildProcess> {
  for (let attempt = 1; ; attempt += 1) {
    const openbox = spawn('openbox', [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let output = '';
    openbox.stderr?.on('data', (chunk: Buffer) => (output += chunk.toString()));
    const managing = await waitFor('openbox to manage the display or exit', async () => {
      if (openbox.exitCode !== null || openbox.signalCode !== null) return 'exited';
      const check = await tryRun('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], env);
      return check !== null && check.includes('window id') ? 'managing' : false;
    }).catch(async (error: unknown) => {
      await stopProcess(openbox);
      throw new Error(`${String(error)}; openbox printed: ${output.trim()}`);
    });
    if (managing === 'managing') return openbox;
    if (attempt === 3) throw new Error(`openbox exited three times; it printed: ${output.trim()}`);
  }
}

export async function startDisplay(options: DisplayOptions = {}): Promise<XDisplay> {
  const width = options.width ?? 1600;
  const height = options.height ?? 1000;
  const children: ChildProcess[] = [];
  const xvfb = spawn(
    'Xvfb',
    [
      '-displayfd',
      '3',
      '-screen',
      '0',
      `${width}x${height}x24`,
      '-nolisten',
      'tcp',
      ...(options.xvfbArgs ?? []),
    ],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] },
  );
  children.push(xvfb);
  const stop = async () => {
    for (const child of children.reverse()) await stopProcess(child);
  };
  try {
    const number = await readDisplayNumber(xvfb.stdio[3] as Readable);
    const name = `:${number}`;
    const env = { ...process.env, DISPLAY: name };
    children.push(await startWindowManager(env));
    if (options.tray ?? true) {
      const trayer = spawn(
        'trayer',
        ['--edge', 'top', '--align', 'right', '--widthtype', 'request', '--height', '24'],
        { env, stdio: 'ignore' },
      );
      children.push(trayer);
      await waitFor('trayer to appear', () =>
        tryRun('xdotool', ['search', '--name', '^panel$'], env),
      );
    }
    await run('xdotool', ['getmouselocation'], env);
    return { name, env, width, height, stop };
  } catch (error: unknown) {
    await stop();
    throw error;
  }
}
