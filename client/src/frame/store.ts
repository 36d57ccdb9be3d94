// The frame's store and its actions: screens, toast, capture pause and theme.
import type { HostPort } from '../host';
import { createStore, patch, timerSlot, type Store, type Timers } from '../state';
import { initialFrameState, type FrameState, type ToastAction } from './frameState';
import { toggleCapturePaused } from './pause';
import { resolveTheme } from './theme';

export const TOAST_MS = 2000;
// A toast that offers an action stays long enough to reach its button.
export const ACTION_TOAST_MS = 5000;

export interface ToastOptions {
  // A button in the toast; pressing it runs the action and ends the toast.
  action?: ToastAction;
}

export interface FrameDeps {
  timers: Timers;
  host: Pick<HostPort, 'setCapturePaused' | 'getCapturePaused' | 'getPlatformInfo'>;
  // Asked again at every change of the configured theme, never followed on its own.
  systemPrefersDark: () => boolean;
}

export interface FrameArea {
  state: Store<FrameState>;
  // Shows the text in the toast banner, replacing the one shown; it goes 2000 ms after it was shown,
  // 5000 ms with an action.
  showToast(text: string, options?: ToastOptions): void;
  openSettings(): void;
  openPicker(): void;
  // The gear button: settings from the picker, the picker from the settings.
  toggleSettings(): void;
  // Flips the capture pause here and on the host; a refusal puts back the host's state and says so.
  toggleCapturePaused(): Promise<void>;
  // Resolves the configured theme against the system preference as it is now.
  followTheme(configured: string): void;
  // Ends the toast timer.
  dispose(): void;
}

export function createFrame(deps: FrameDeps): FrameArea {
  const state = createStore(initialFrameState());
  const toastTimer = timerSlot(deps.timers);
  const endToast = () => {
    toastTimer.cancel();
    patch(state, { toast: null, toastAction: null });
  };
  const showToast = (text: string, options: ToastOptions = {}) => {
    const { action } = options;
    const toastAction = action
      ? {
          label: action.label,
          run: () => {
            endToast();
            action.run();
          },
        }
      : null;
    patch(state, { toast: text, toastAction });
    toastTimer.start(action ? ACTION_TOAST_MS : TOAST_MS, endToast);
  };
  // The host's notes on the session (a desktop shortcut bound meanwhile) are asked anew each time
  // the settings open; a failed ask keeps what is shown.
  const openSettings = () => {
    patch(state, { screen: 'settings' });
    deps.host.getPlatformInfo().then(
      (platform) => patch(state, { platform }),
      () => {},
    );
  };
  return {
    state,
    showToast,
    openSettings,
    openPicker: () => patch(state, { screen: 'picker' }),
    toggleSettings: () =>
      state.get().screen === 'settings' ? patch(state, { screen: 'picker' }) : openSettings(),
    toggleCapturePaused: () => toggleCapturePaused(state, deps.host, showToast),
    followTheme: (configured) =>
      patch(state, { theme: resolveTheme(configured, deps.systemPrefersDark()) }),
    dispose: () => toastTimer.cancel(),
  };
}
