// Another program to paste into: an xterm whose terminal writes everything typed or pasted into a
// file the test reads back.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { XDisplay } from './display';
import { tryRun, waitFor } from './processes';
import { xdotool } from './x11';

export interface PasteTargetOptions {
  // WM_CLASS instance and class; xterm's own ("xterm", "XTerm") by default.
  instance?: string;
  className?: string;
  // Extra X resources, e.g. key translations ("*VT100.translations: #override ...").
  resources?: string[];
}

export interface PasteTarget {
  // The window id, decimal.
  id: string;
  // Everything the terminal received so far.
  received(): string;
  stop(): void;
}

let started = 0;

// Starts the xterm, waits for its window and for cat to listen, and gives the window the focus.
export async function startPasteTarget(
  display: XDisplay,
  options: PasteTargetOptions = {},
): Promise<PasteTarget> {
  const folder = mkdtempSync(path.join(tmpdir(), 'fw-e2e-paste-'));
  const file = path.join(folder, 'received');
  const title = `fw-paste-target-${process.pid}-${(started += 1)}`;
  const args = ['-T', title, '-geometry', '60x10+40+60'];
  if (options.instance) args.push('-name', options.instance);
  if (options.className) args.push('-class', options.className);
  for (const resource of options.resources ?? []) args.push('-xrm', resource);
  // Non-canonical mode hands every character to cat at once, without waiting for a newline.
  args.push('-e', 'sh', '-c', 'stty -icanon -echo && exec cat > "$0"', file);
  const child = spawn('xterm', args, { env: display.env, stdio: 'ignore' });
  const stop = () => {
    child.kill('SIGTERM');
    rmSync(folder, { recursive: true, force: true });
  };
  try {
    const id = await waitFor('the paste target window', async () => {
      const out = await tryRun('xdotool', ['search', '--name', `^${title}$`], display.env);
      return out?.split('\n').find(Boolean) ?? null;
    });
    await waitFor('the paste target to listen', () => existsSync(file));
    await xdotool(display, 'windowactivate', '--sync', id);
    return {
      id,
      received: () => {
        try {
          return readFileSync(file, 'utf8');
        } catch {
          return '';
        }
      },
      stop,
    };
  } catch (error: unknown) {
    stop();
    throw error;
  }
}
