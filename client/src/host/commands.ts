// One wrapper per host command, each with its browser-preview behaviour; host errors pass
// through unchanged.
import { hostBridge } from './bridge';
import { textFingerprint } from './fingerprint';
import {
  IMAGE_WRITE_NEEDS_HOST,
  PASTE_NEEDS_HOST,
  SIGN_IN_NEEDS_HOST,
  previewPlatformInfo,
} from './preview';
import type { ClipboardTextOptions, PlatformInfo } from './types';

// The browser cannot mark text concealed; an expected-content write happens only when the page
// may read the clipboard and finds that content there.
async function previewWriteText(text: string, options: ClipboardTextOptions): Promise<void> {
  if (options.expectedFingerprint !== undefined) {
    const current = await navigator.clipboard.readText().catch(() => null);
    if (current === null || (await textFingerprint(current)) !== options.expectedFingerprint) {
      return;
    }
  }
  await navigator.clipboard.writeText(text);
}

export async function getPlatformInfo(): Promise<PlatformInfo> {
  const bridge = hostBridge();
  if (!bridge) return previewPlatformInfo(navigator.platform ?? '');
  return (await bridge.invoke('get_platform_info', {})) as PlatformInfo;
}

// Writes `text` as the clipboard's text. `concealed` marks it secret so that other clipboard
// managers skip it; with `expectedFingerprint` the host writes only while the clipboard's text
// still has that fingerprint (see textFingerprint), so clearing a copied secret never wipes a
// newer copy. Rejects with the host's error text.
export async function writeClipboardText(
  text: string,
  options: ClipboardTextOptions = {},
): Promise<void> {
  const bridge = hostBridge();
  if (!bridge) return previewWriteText(text, options);
  const args: Record<string, unknown> = { text };
  if (options.concealed) args.concealed = true;
  if (options.expectedFingerprint !== undefined) {
    args.expectedFingerprint = options.expectedFingerprint;
  }
  await bridge.invoke('write_clipboard_text', args);
}

export async function writeClipboardImage(dataUrl: string): Promise<void> {
  const bridge = hostBridge();
  if (bridge) {
    await bridge.invoke('write_clipboard_image', { dataUrl });
    return;
  }
  const blob = await (await fetch(dataUrl)).blob();
  if (typeof ClipboardItem === 'undefined' || typeof navigator.clipboard?.write !== 'function') {
    throw new Error(IMAGE_WRITE_NEEDS_HOST);
  }
  const type = blob.type || 'image/png';
  await navigator.clipboard.write([new ClipboardItem({ [type]: blob })]);
}

export async function setCapturePaused(paused: boolean): Promise<void> {
  const bridge = hostBridge();
  if (bridge) await bridge.invoke('set_capture_paused', { paused });
}

export async function getCapturePaused(): Promise<boolean> {
  const bridge = hostBridge();
  if (!bridge) return false;
  return (await bridge.invoke('get_capture_paused', {})) as boolean;
}

export async function hideWindow(): Promise<void> {
  const bridge = hostBridge();
  if (bridge) await bridge.invoke('hide_window', {});
}

export async function showWindow(): Promise<void> {
  const bridge = hostBridge();
  if (bridge) await bridge.invoke('show_window', {});
}

// Whether the app starts with the user's session (its autostart entry is there and on); false in
// a browser.
export async function getLaunchAtLogin(): Promise<boolean> {
  const bridge = hostBridge();
  if (!bridge) return false;
  return (await bridge.invoke('get_launch_at_login', {})) as boolean;
}

// Writes or removes the autostart entry; rejects with "Failed to change launch at login: …";
// nothing in a browser.
export async function setLaunchAtLogin(enabled: boolean): Promise<void> {
  const bridge = hostBridge();
  if (bridge) await bridge.invoke('set_launch_at_login', { enabled });
}

// Hands the host the window classes whose copies it must skip (nothing is read from those apps);
// nothing in a browser.
export async function setCaptureExcludedApps(appClasses: string[]): Promise<void> {
  const bridge = hostBridge();
  if (bridge) await bridge.invoke('set_capture_excluded_apps', { appClasses });
}

// Whether the host offers a closed app's clip again and takes the clipboard manager's role;
// nothing in a browser.
export async function setKeepClipboardOnClose(enabled: boolean): Promise<void> {
  const bridge = hostBridge();
  if (bridge) await bridge.invoke('set_keep_clipboard_on_close', { enabled });
}

// Opens the URL in the system browser (http, https, mailto and tel only inside the host).
export async function openExternalUrl(url: string): Promise<void> {
  const bridge = hostBridge();
  if (!bridge) {
    window.open(url, '_blank', 'noopener,noreferrer');
    return;
  }
  await bridge.openUrl(url);
}

// Answers the loopback port the sign-in listener is bound to.
export async function startDesktopOAuthListener(
  expectedState: string,
  allowedOrigin: string,
): Promise<number> {
  const bridge = hostBridge();
  if (!bridge) throw new Error(SIGN_IN_NEEDS_HOST);
  return (await bridge.invoke('start_desktop_oauth_listener', {
    expectedState,
    allowedOrigin,
  })) as number;
}

// Gives the focus back to the window that had it before the picker came up and sends the paste
// keystroke there; call once the window is hidden. Rejects with the host's "Failed to paste: …"
// text, or without the host with PASTE_NEEDS_HOST.
export async function pasteIntoPreviousWindow(): Promise<void> {
  const bridge = hostBridge();
  if (!bridge) throw new Error(PASTE_NEEDS_HOST);
  await bridge.invoke('paste_into_previous_window', {});
}

// Moves the window with the pointer, for the page's own title bar; nothing in a browser.
export async function startWindowDragging(): Promise<void> {
  const bridge = hostBridge();
  if (bridge) await bridge.startDragging();
}

// Ends the sign-in listener on `port` before its time (a browser sign-in given up); nothing in
// a browser or when none listens there.
export async function stopDesktopOAuthListener(port: number): Promise<void> {
  const bridge = hostBridge();
  if (bridge) await bridge.invoke('stop_desktop_oauth_listener', { port });
}

// Opens the browser sign-in page; rejects with "Failed to open the browser: …" when no browser
// can be started. An opener that fails afterwards is reported by "desktop-oauth-browser-failed".
export async function openDesktopOAuthPage(url: string): Promise<void> {
  const bridge = hostBridge();
  if (!bridge) throw new Error(SIGN_IN_NEEDS_HOST);
  await bridge.invoke('open_desktop_oauth_page', { url });
}

// Whether the window is on screen; the page's own visibility in a browser (inside the host the page
// stays "visible" while the window is hidden).
export async function isWindowVisible(): Promise<boolean> {
  const bridge = hostBridge();
  if (!bridge) return document.visibilityState === 'visible';
  return (await bridge.invoke('get_window_visible', {})) as boolean;
}

// Whether the window hides when another window takes the focus; the host keeps it shown until the
// page says so. Nothing in a browser.
export async function setHideOnBlur(enabled: boolean): Promise<void> {
  const bridge = hostBridge();
  if (bridge) await bridge.invoke('set_hide_on_blur', { enabled });
}

// A note the tray icon shows with a badge and in its tooltip (a held-back secret), or none when
// empty. Nothing in a browser.
export async function setTrayAttention(note: string): Promise<void> {
  const bridge = hostBridge();
  if (bridge) await bridge.invoke('set_tray_attention', { note });
}
