// A private D-Bus session bus for one app, and a monitor that counts what crosses it, for checks
// that an idle app sends nothing on its bus.
import { spawn, type ChildProcess } from 'node:child_process';
import { stopProcess, waitFor } from './processes';

export interface SessionBus {
  address: string;
  // DBUS_SESSION_BUS_ADDRESS for the programs on this bus.
  env: Record<string, string>;
  // Starts recording every message on the bus (method calls, signals, replies and errors).
  monitor(): Promise<BusMonitor>;
  stop(): Promise<void>;
}

export interface BusMonitor {
  // One line per message recorded so far: its type, sender, destination, path and member.
  messages(): string[];
  stop(): Promise<void>;
}

// The header line dbus-monitor prints for each message, e.g.
// "signal time=… sender=:1.4 -> destination=(null destination) serial=5 path=/…; interface=…; member=…".
const HEADER = /^(method call|method return|signal|error) /;

export async function startSessionBus(): Promise<SessionBus> {
  const daemon = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  let printed = '';
  daemon.stdout.on('data', (chunk: Buffer) => (printed += chunk.toString()));
  const address = await waitFor('the session bus address', () => {
    if (daemon.exitCode !== null) throw new Error(`dbus-daemon exited ${daemon.exitCode}`);
    return printed.includes('\n') ? printed.split('\n')[0]!.trim() : null;
  }).catch(async (error: unknown) => {
    await stopProcess(daemon);
    throw error;
  });
  const monitors: ChildProcess[] = [];
  return {
    address,
    env: { DBUS_SESSION_BUS_ADDRESS: address },
    async monitor() {
      const child = spawn('dbus-monitor', ['--address', address], {
        stdio: ['ignore', 'pipe', 'ignore'],
      });
      monitors.push(child);
      const lines: string[] = [];
      let partial = '';
      let ready = false;
      child.stdout.on('data', (chunk: Buffer) => {
        const text = partial + chunk.toString();
        const complete = text.split('\n');
        partial = complete.pop() ?? '';
        for (const line of complete) {
          // The monitor's own becoming a monitor is the last thing it says about itself.
          if (!ready) {
            if (line.includes('member=NameLost')) ready = true;
            continue;
          }
          if (HEADER.test(line))
            lines.push(line.replace(/ time=\S+/, '').replace(/ serial=\d+/, ''));
        }
      });
      await waitFor('dbus-monitor to attach', () => ready || child.exitCode !== null);
      if (child.exitCode !== null) throw new Error(`dbus-monitor exited ${child.exitCode}`);
      return { messages: () => lines.slice(), stop: () => stopProcess(child) };
    },
    async stop() {
      for (const child of monitors) await stopProcess(child);
      await stopProcess(daemon);
    },
  };
}
