// What the sync area offers the screens: full syncs, pin and trash of one clip, the dashboard.
import type { Clip } from '../records';

export interface SyncActions {
  // Runs a full sync, or shares the one running; never rejects. Messages only when asked for.
  syncNow(options: { withMessages: boolean }): Promise<void>;
  // Flips the clip's pin here at once, then on the service when signed in and the clip is not local.
  togglePin(clip: Clip): Promise<void>;
  // Removes the clip here at once (held in the recently-deleted sets), then on the service.
  trashClip(clip: Clip): Promise<void>;
  // Opens the account's web dashboard in the system browser.
  openDashboard(): Promise<void>;
}
