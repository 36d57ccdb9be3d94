// The capture pause toggle shared by the status pill, the pause button and the settings switch.
import type { HostPort } from '../host';
import { failureMessage, patch, type Store } from '../state';
import type { FrameState } from './frameState';

export const PAUSE_FAILED = 'Could not change the capture state';

// Flips the pill at once, tells the host, then says what happened. When the host refuses, the pill
// goes back to the host's real state and the toast shows the failure instead of a success.
export async function toggleCapturePaused(
  state: Store<FrameState>,
  host: Pick<HostPort, 'setCapturePaused' | 'getCapturePaused'>,
  showToast: (text: string) => void,
): Promise<void> {
  const wanted = !state.get().paused;
  patch(state, { paused: wanted });
  try {
    await host.setCapturePaused(wanted);
  } catch (failure: unknown) {
    const real = await host.getCapturePaused().catch(() => !wanted);
    patch(state, { paused: real });
    showToast(failureMessage(failure) || PAUSE_FAILED);
    return;
  }
  showToast(wanted ? 'System capture paused' : 'System capture active');
}
