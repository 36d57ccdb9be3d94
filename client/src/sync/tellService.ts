// Telling the service about a change already made here, and the toast that says how it went.
import { isLocalClip } from '../capture';
import type { Clip } from '../records';
import type { StoredSession } from '../storage';
import type { SyncContext } from './context';

// How a request to the service ended: accepted, refused with an error status, or never answered.
export type Told = 'accepted' | 'refused' | 'unreachable';

export async function tellService(
  context: SyncContext,
  clip: Clip,
  send: (session: StoredSession) => Promise<boolean>,
): Promise<Told | null> {
  const session = context.session.get();
  if (!session || isLocalClip(clip)) return null;
  try {
    return (await send(session)) ? 'accepted' : 'refused';
  } catch {
    return 'unreachable';
  }
}

// The success text, or, when the service did not take the change, that it stays on this device.
export function outcomeText(done: string, told: Told | null): string {
  if (told === 'refused') return `${done} on this device only (service refused the change)`;
  if (told === 'unreachable') return `${done} on this device only (service unreachable)`;
  return done;
}
