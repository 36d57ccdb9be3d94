// What the frame receives from the areas around it: their screens and parts as slots, their
// operations typed by their contracts. A control whose operation is absent is left out.
import type { ComponentChildren } from 'preact';
import type { AuthActions, SyncActions, VaultActions } from '../contracts';
import type { HostPort } from '../host';
import type { Store } from '../state';
import type { ConfigStore, StoredSession } from '../storage';
import type { FrameArea } from './store';

export type FrameSync = Pick<SyncActions, 'syncNow' | 'openDashboard'>;
export type FrameVault = Pick<VaultActions, 'view' | 'lockVault'>;
export type FrameHost = Pick<
  HostPort,
  'isInsideHost' | 'hideWindow' | 'startWindowDragging' | 'getLaunchAtLogin' | 'setLaunchAtLogin'
>;

export interface FrameProps {
  frame: FrameArea;
  config: ConfigStore;
  session: Store<StoredSession | null>;
  host: FrameHost;
  // The picker screen, shown while the screen is "picker".
  picker?: ComponentChildren;
  // The sign-in form, the settings' account card while signed out.
  signInForm?: ComponentChildren;
  // Laid over the screens and under the toast (the vault's sheets).
  overlay?: ComponentChildren;
  // Lines about what the device keeps, at the foot of the settings.
  storageLines?: ComponentChildren;
  // The history's controls (export, import, clear), a card of the settings.
  historyCard?: ComponentChildren;
  sync?: FrameSync;
  vault?: FrameVault;
  auth?: AuthActions;
}
