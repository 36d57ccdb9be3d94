// Host detection and the generic command call and event subscription.
import type { HostBridge, HostEvent, Unlisten } from './types';

declare global {
  var __FERROWYN__: HostBridge | undefined;
}

// Checked on every call: the page runs inside the host when the bridge object is present.
export function hostBridge(): HostBridge | undefined {
  return globalThis.__FERROWYN__;
}

export function isInsideHost(): boolean {
  return hostBridge() !== undefined;
}

// Calls a host command; rejects with the host's error string. Without the host it rejects with
// a message naming the command.
export function invoke<T = unknown>(
  command: string,
  args: Record<string, unknown> = {},
): Promise<T> {
  const bridge = hostBridge();
  if (!bridge) return Promise.reject(new Error(`${command} needs the Ferrowyn Desktop app.`));
  return bridge.invoke(command, args) as Promise<T>;
}

const noop: Unlisten = () => {};

// Subscribes to a host event; without the host, resolves with an unsubscribe that does nothing.
export function listen<T>(
  event: string,
  handler: (event: HostEvent<T>) => void,
): Promise<Unlisten> {
  const bridge = hostBridge();
  if (!bridge) return Promise.resolve(noop);
  return bridge.listen<T>(event, handler);
}
