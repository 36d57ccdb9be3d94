// One subscription wrapper per host event; without the host each resolves with a no-op
// unsubscribe and its handler never runs.
import { listen } from './bridge';
import type { ClipboardPayload, OAuthCallbackPayload, Unlisten } from './types';

export function onClipboardChanged(
  handler: (payload: ClipboardPayload) => void,
): Promise<Unlisten> {
  return listen<ClipboardPayload>('clipboard-changed', (event) => handler(event.payload));
}

export function onPickerShown(handler: () => void): Promise<Unlisten> {
  return listen<null>('picker-shown', () => handler());
}

export function onCapturePausedChanged(handler: (paused: boolean) => void): Promise<Unlisten> {
  return listen<boolean>('capture-paused-changed', (event) => handler(event.payload));
}

export function onOpenDashboardRequested(handler: () => void): Promise<Unlisten> {
  return listen<null>('open-dashboard-requested', () => handler());
}

export function onDesktopOAuthCallback(
  handler: (payload: OAuthCallbackPayload) => void,
): Promise<Unlisten> {
  return listen<OAuthCallbackPayload>('desktop-oauth-callback', (event) => handler(event.payload));
}
