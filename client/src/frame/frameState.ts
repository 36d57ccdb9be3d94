// What the frame shows: the screen, pause, sync, session expiry, toast, platform, collections and theme.
import type { PlatformInfo } from '../host';
import type { Collection } from '../records';
import type { ResolvedTheme } from './theme';

export type Screen = 'picker' | 'settings';

export interface ToastAction {
  label: string;
  run(): void;
}

export interface FrameState {
  screen: Screen;
  paused: boolean;
  syncing: boolean;
  sessionExpired: boolean;
  toast: string | null;
  // The toast's button, when it has one.
  toastAction: ToastAction | null;
  platform: PlatformInfo | null;
  collections: readonly Collection[];
  // While the service cannot be reached (signed in): how many clips wait to be uploaded.
  offline: { waiting: number } | null;
  // The theme shown: the configured one, or the system's when "system" (or anything else).
  theme: ResolvedTheme;
}

export function initialFrameState(): FrameState {
  return {
    screen: 'picker',
    paused: false,
    syncing: false,
    sessionExpired: false,
    toast: null,
    toastAction: null,
    platform: null,
    collections: [],
    offline: null,
    theme: 'light',
  };
}
