// A HostPort that records every command, answers from a table, and lets a test send host events.
import {
  textFingerprint,
  type ClipboardPayload,
  type ClipboardTextOptions,
  type HostPort,
  type OAuthBrowserFailure,
  type OAuthCallbackPayload,
  type PlatformInfo,
  type Unlisten,
} from '../host';

export interface HostCall {
  command: string;
  args: unknown[];
}

type EventName =
  | 'clipboard-changed'
  | 'picker-shown'
  | 'capture-paused-changed'
  | 'open-dashboard-requested'
  | 'desktop-oauth-callback'
  | 'desktop-oauth-browser-failed';

export interface FakeHost extends HostPort {
  readonly calls: HostCall[];
  // Commands named here reject with the given error text instead of answering.
  readonly failures: Map<string, string>;
  // Host state the commands read and change.
  paused: boolean;
  clipboardText: string | null;
  // Whether the text on the clipboard was written with the concealment hint.
  clipboardConcealed: boolean;
  clipboardImage: string | null;
  oauthPort: number;
  launchAtLogin: boolean;
  // The capture settings the page handed over.
  excludedApps: string[];
  keepClipboardOnClose: boolean;
  // What "get_window_visible" answers.
  windowVisible: boolean;
  platform: PlatformInfo;
  emit(event: 'clipboard-changed', payload: ClipboardPayload): void;
  emit(event: 'capture-paused-changed', payload: boolean): void;
  emit(event: 'desktop-oauth-callback', payload: OAuthCallbackPayload): void;
  emit(event: 'desktop-oauth-browser-failed', payload: OAuthBrowserFailure): void;
  emit(event: 'picker-shown' | 'open-dashboard-requested'): void;
  // Resolves once every command called so far has answered (some answer after real async work).
  idle(): Promise<void>;
  // Names of the events with a live subscription, in subscription order.
  subscribed(): EventName[];
  commandNames(): string[];
}

export function fakePlatformInfo(): PlatformInfo {
  return {
    os: 'linux',
    arch: 'x86_64',
    sessionType: 'x11',
    sourceTag: 'desktop:linux',
    hotkeyLabel: 'Ctrl+Shift+V',
    isGnomeWayland: false,
  };
}

export function fakeHost(): FakeHost {
  const handlers: { event: EventName; handler: (payload: unknown) => void }[] = [];
  const calls: HostCall[] = [];
  const failures = new Map<string, string>();

  function subscribe<T>(event: EventName, handler: (payload: T) => void): Promise<Unlisten> {
    const entry = { event, handler: handler as (payload: unknown) => void };
    handlers.push(entry);
    return Promise.resolve(() => {
      const at = handlers.indexOf(entry);
      if (at >= 0) handlers.splice(at, 1);
    });
  }

  const running = new Set<Promise<unknown>>();
  // Records the call, then rejects with the configured failure or runs the command.
  function command<T>(name: string, args: unknown[], run: () => T | Promise<T>): Promise<T> {
    calls.push({ command: name, args });
    const failure = failures.get(name);
    // The command runs at once, as the async wrappers run up to their first await.
    const answer = (async () => {
      if (failure !== undefined) throw failure;
      return run();
    })();
    const tracked = answer.catch(() => undefined);
    running.add(tracked);
    void tracked.then(() => running.delete(tracked));
    return answer;
  }

  // Like the host: with an expected fingerprint, writes only while the clipboard text matches it.
  async function writeText(text: string, options: ClipboardTextOptions): Promise<void> {
    if (options.expectedFingerprint !== undefined) {
      const current = host.clipboardText;
      if (current === null || (await textFingerprint(current)) !== options.expectedFingerprint) {
        return;
      }
    }
    host.clipboardText = text;
    host.clipboardConcealed = options.concealed === true;
    host.clipboardImage = null;
  }

  const host: FakeHost = {
    calls,
    failures,
    paused: false,
    clipboardText: null,
    clipboardConcealed: false,
    clipboardImage: null,
    oauthPort: 41234,
    launchAtLogin: false,
    excludedApps: [],
    keepClipboardOnClose: true,
    windowVisible: false,
    platform: fakePlatformInfo(),
    isInsideHost: () => true,
    getPlatformInfo: () => command('get_platform_info', [], () => host.platform),
    getCapturePaused: () => command('get_capture_paused', [], () => host.paused),
    setCapturePaused: (paused) =>
      command('set_capture_paused', [paused], () => {
        host.paused = paused;
      }),
    writeClipboardText: (text, options) =>
      command('write_clipboard_text', options ? [text, options] : [text], () =>
        writeText(text, options ?? {}),
      ),
    writeClipboardImage: (dataUrl) =>
      command('write_clipboard_image', [dataUrl], () => {
        host.clipboardImage = dataUrl;
        host.clipboardText = null;
        host.clipboardConcealed = false;
      }),
    hideWindow: () => command('hide_window', [], () => undefined),
    showWindow: () => command('show_window', [], () => undefined),
    openExternalUrl: (url) => command('open_url', [url], () => undefined),
    startDesktopOAuthListener: (expectedState, allowedOrigin) =>
      command('start_desktop_oauth_listener', [expectedState, allowedOrigin], () => host.oauthPort),
    stopDesktopOAuthListener: (port) =>
      command('stop_desktop_oauth_listener', [port], () => undefined),
    openDesktopOAuthPage: (url) => command('open_desktop_oauth_page', [url], () => undefined),
    startWindowDragging: () => command('start_window_dragging', [], () => undefined),
    getLaunchAtLogin: () => command('get_launch_at_login', [], () => host.launchAtLogin),
    setLaunchAtLogin: (enabled) =>
      command('set_launch_at_login', [enabled], () => {
        host.launchAtLogin = enabled;
      }),
    pasteIntoPreviousWindow: () => command('paste_into_previous_window', [], () => undefined),
    setCaptureExcludedApps: (appClasses) =>
      command('set_capture_excluded_apps', [appClasses], () => {
        host.excludedApps = appClasses;
      }),
    setKeepClipboardOnClose: (enabled) =>
      command('set_keep_clipboard_on_close', [enabled], () => {
        host.keepClipboardOnClose = enabled;
      }),
    isWindowVisible: () => command('get_window_visible', [], () => host.windowVisible),
    setHideOnBlur: (enabled) => command('set_hide_on_blur', [enabled], () => undefined),
    setTrayAttention: (note) => command('set_tray_attention', [note], () => undefined),
    onClipboardChanged: (handler) => subscribe('clipboard-changed', handler),
    onPickerShown: (handler) => subscribe('picker-shown', () => handler()),
    onCapturePausedChanged: (handler) => subscribe('capture-paused-changed', handler),
    onOpenDashboardRequested: (handler) => subscribe('open-dashboard-requested', () => handler()),
    onDesktopOAuthCallback: (handler) => subscribe('desktop-oauth-callback', handler),
    onDesktopOAuthBrowserFailed: (handler) => subscribe('desktop-oauth-browser-failed', handler),
    emit(event: EventName, payload?: unknown) {
      for (const entry of handlers.filter((candidate) => candidate.event === event)) {
        entry.handler(payload);
      }
    },
    async idle() {
      while (running.size > 0) await Promise.all([...running]);
    },
    subscribed: () => handlers.map((entry) => entry.event),
    commandNames: () => calls.map((call) => call.command),
  };
  return host;
}
