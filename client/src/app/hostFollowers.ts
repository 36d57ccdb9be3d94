// What the host shows beside the page, kept in step with the page's state: whether the window may
// hide when another window takes the focus, and the tray's note about a held-back secret.
import type { PendingSecret } from '../capture';
import type { Screen } from '../frame';
import type { Dispose } from '../state';
import type { App } from './createApp';

interface BlurHideInputs {
  hideOnBlur: boolean;
  screen: Screen;
  // A vault sheet is open.
  sheetOpen: boolean;
  // A browser sign-in waits for its callback.
  browserSignInWaiting: boolean;
}

// Never while the user is in the middle of something the window holds: the settings screen (its
// forms, the password-reset page opened from there), a vault sheet, or a browser sign-in.
function mayHideOnBlur(inputs: BlurHideInputs): boolean {
  return (
    inputs.hideOnBlur &&
    inputs.screen === 'picker' &&
    !inputs.sheetOpen &&
    !inputs.browserSignInWaiting
  );
}

function heldBackNote(secret: PendingSecret | null): string {
  if (!secret) return '';
  return `Held back ${secret.label} from sync — open the picker to save it to the Secret Vault`;
}

// Calls `send` with the value now and after every change of it; answers the disposer.
function follow<T>(
  read: () => T,
  sources: { subscribe(listener: () => void): Dispose }[],
  send: (value: T) => void,
): Dispose {
  let last = read();
  send(last);
  const disposers = sources.map((source) =>
    source.subscribe(() => {
      const next = read();
      if (next === last) return;
      last = next;
      send(next);
    }),
  );
  return () => disposers.forEach((dispose) => dispose());
}

export function followHostWindowState(app: App): Dispose {
  const { host } = app.deps;
  const stopBlur = follow(
    () =>
      mayHideOnBlur({
        hideOnBlur: app.config.get().hideOnBlur,
        screen: app.frame.state.get().screen,
        sheetOpen: app.vault.view.get().sheetOpen,
        browserSignInWaiting: app.auth.form.get().browserBusy,
      }),
    [app.config, app.frame.state, app.vault.view, app.auth.form],
    (allowed) => void host.setHideOnBlur(allowed).catch(() => undefined),
  );
  const stopTray = follow(
    () => heldBackNote(app.pendingSecret.get()),
    [app.pendingSecret],
    (note) => void host.setTrayAttention(note).catch(() => undefined),
  );
  // A new detection replaces whatever the expired one's banner said.
  const stopNote = app.pendingSecret.subscribe((secret) => {
    if (secret) app.picker.dismissExpiredSecret();
  });
  return () => {
    stopBlur();
    stopTray();
    stopNote();
  };
}
