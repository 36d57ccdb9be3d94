// What the wrappers answer when the page runs in an ordinary browser (browser preview).
import type { PlatformInfo } from './types';

export function previewPlatformInfo(browserPlatform: string): PlatformInfo {
  const os = browserPlatform.toLowerCase().includes('mac') ? 'macos' : 'linux';
  return {
    os,
    arch: 'x86_64',
    sessionType: 'browser-preview',
    sourceTag: 'desktop:preview',
    hotkeyLabel: os === 'macos' ? '⌘⇧V' : 'Ctrl+Shift+V',
    isGnomeWayland: false,
  };
}

export const SIGN_IN_NEEDS_HOST = 'Google Sign-In requires the Ferrowyn Desktop app.';
export const PASTE_NEEDS_HOST = 'Pasting into another app requires the Ferrowyn Desktop app.';
export const IMAGE_WRITE_NEEDS_HOST =
  'Image clipboard writes need the Ferrowyn Desktop host or a secure context with clipboard items.';
