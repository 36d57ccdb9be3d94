// The frame's state (screen, pause, sync, session expiry, toast, platform, collections) and its small actions.
import type { PlatformInfo } from '../host';
import type { Collection } from '../records';
import { createStore, patch, timerSlot, type Store, type Timers } from '../state';

export type Screen = 'picker' | 'settings';

export interface FrameState {
  screen: Screen;
  paused: boolean;
  syncing: boolean;
  sessionExpired: boolean;
  toast: string | null;
  platform: PlatformInfo | null;
  collections: readonly Collection[];
}

export const TOAST_MS = 2000;

export interface FrameArea {
  state: Store<FrameState>;
  // Shows the text in the toast banner, replacing the one shown; it goes 2000 ms after it was shown.
  showToast(text: string): void;
  openSettings(): void;
  openPicker(): void;
  // Ends the toast timer.
  dispose(): void;
}

export function initialFrameState(): FrameState {
  return {
    screen: 'picker',
    paused: false,
    syncing: false,
    sessionExpired: false,
    toast: null,
    platform: null,
    collections: [],
  };
}

export function createFrame(timers: Timers): FrameArea {
  const state = createStore(initialFrameState());
  const toastTimer = timerSlot(timers);
  return {
    state,
    showToast(text) {
      patch(state, { toast: text });
      toastTimer.start(TOAST_MS, () => patch(state, { toast: null }));
    },
    openSettings: () => patch(state, { screen: 'settings' }),
    openPicker: () => patch(state, { screen: 'picker' }),
    dispose: () => toastTimer.cancel(),
  };
}
