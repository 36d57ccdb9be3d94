// A stand-in desktop portal (GlobalShortcuts) on a private session bus: portal-stand-in.py, run
// by Debian's python3 with python3-dbus, reporting every call it answers.
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { stopProcess, waitFor } from './processes';

export interface PortalCall {
  event: 'ready' | 'CreateSession' | 'BindShortcuts' | 'Activated';
  session?: string;
  shortcuts?: Record<string, string>[];
  id?: string;
}

export interface PortalStandIn {
  // Every call answered so far, in order.
  calls(): PortalCall[];
  // Emits Activated for the shortcut `id` in the last session.
  activate(id: string): Promise<void>;
  stop(): Promise<void>;
}

const script = path.join(path.dirname(fileURLToPath(import.meta.url)), 'portal-stand-in.py');

export async function startPortalStandIn(busAddress: string): Promise<PortalStandIn> {
  const child = spawn('/usr/bin/python3', [script, busAddress], {
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  const calls: PortalCall[] = [];
  let pending = '';
  let errors = '';
  child.stdout.on('data', (chunk: Buffer) => {
    pending += chunk.toString();
    const lines = pending.split('\n');
    pending = lines.pop() ?? '';
    for (const line of lines) if (line.trim()) calls.push(JSON.parse(line) as PortalCall);
  });
  child.stderr.on('data', (chunk: Buffer) => (errors += chunk.toString()));
  const stop = () => stopProcess(child);
  try {
    await waitFor('the stand-in portal on the bus', () => {
      if (child.exitCode !== null) throw new Error(`the stand-in portal exited: ${errors}`);
      return calls.some((call) => call.event === 'ready');
    });
  } catch (error: unknown) {
    await stop();
    throw error;
  }
  return {
    calls: () => calls.filter((call) => call.event !== 'ready'),
    activate: async (id) => {
      const before = calls.length;
      child.stdin.write(`activate ${id}\n`);
      await waitFor(`the stand-in portal to emit Activated for ${id}`, () =>
        calls.slice(before).some((call) => call.event === 'Activated'),
      );
    },
    stop,
  };
}
