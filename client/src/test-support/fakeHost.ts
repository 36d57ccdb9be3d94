// A HostPort that records every command, answers from a table, and lets a test send host events.
import {
  textFingerprint,
  type ClipboardPayload,
  type ClipboardTextOptions,
  type HistoryFileProgress,
  type HistoryImportAnswer,
  type HistoryRecord,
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
  | 'desktop-oauth-browser-failed'
  | 'history-file-progress';

// An image in the fake host's store: the data URL it was given, its size from the PNG header.
export interface FakeStoredImage {
  dataUrl: string;
  width: number;
  height: number;
}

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
  // The image store: by fingerprint (the SHA-256 of the image's bytes), with the images put since
  // they were last listed, and the bytes over which retainImages removes the oldest unpinned.
  images: Map<string, FakeStoredImage>;
  freshImages: Set<string>;
  imageCapBytes: number;
  // The records the last export was given (null before one), and what an import answers (null:
  // the user cancels the dialog).
  exportedHistory: HistoryRecord[] | null;
  historyToImport: HistoryImportAnswer | null;
  emit(event: 'clipboard-changed', payload: ClipboardPayload): void;
  emit(event: 'history-file-progress', payload: HistoryFileProgress): void;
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

  async function putImage(dataUrl: string) {
    const binary = atob(dataUrl.slice(dataUrl.indexOf(',') + 1));
    const bytes = Uint8Array.from(binary, (char) => char.charCodeAt(0));
    if (binary.slice(1, 4) !== 'PNG') throw 'Invalid image data: not a PNG';
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    const fingerprint = Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
    const header = new DataView(bytes.buffer);
    const image = { dataUrl, width: header.getUint32(16), height: header.getUint32(20) };
    host.images.set(fingerprint, image);
    host.freshImages.add(fingerprint);
    return { fingerprint, width: image.width, height: image.height };
  }

  function retain(fingerprints: string[], pinned: string[]) {
    for (const fingerprint of fingerprints) host.freshImages.delete(fingerprint);
    for (const fingerprint of [...host.images.keys()]) {
      if (!fingerprints.includes(fingerprint) && !host.freshImages.has(fingerprint)) {
        host.images.delete(fingerprint);
      }
    }
    const sizeOf = (fingerprint: string) => host.images.get(fingerprint)?.dataUrl.length ?? 0;
    let total = fingerprints.reduce((sum, fingerprint) => sum + sizeOf(fingerprint), 0);
    const evicted: string[] = [];
    for (const fingerprint of [...fingerprints].reverse()) {
      if (total <= host.imageCapBytes) break;
      if (pinned.includes(fingerprint) || !host.images.has(fingerprint)) continue;
      total -= sizeOf(fingerprint);
      host.images.delete(fingerprint);
      evicted.push(fingerprint);
    }
    let bytes = 0;
    for (const image of host.images.values()) bytes += image.dataUrl.length;
    return { count: host.images.size, bytes, evicted };
  }

  function storedImage(fingerprint: string, prefix: string): FakeStoredImage {
    const image = host.images.get(fingerprint);
    if (!image) throw `${prefix}the image is not stored`;
    return image;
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
    images: new Map(),
    freshImages: new Set(),
    imageCapBytes: Infinity,
    exportedHistory: null,
    historyToImport: null,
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
    writeClipboardStoredImage: (fingerprint) =>
      command('write_clipboard_stored_image', [fingerprint], () => {
        host.clipboardImage = storedImage(fingerprint, 'Failed to copy image: ').dataUrl;
        host.clipboardText = null;
        host.clipboardConcealed = false;
      }),
    storeImage: (dataUrl) => command('store_image', [dataUrl], () => putImage(dataUrl)),
    getImageUpload: (fingerprint) =>
      command('get_image_upload', [fingerprint], () => {
        const image = storedImage(fingerprint, 'Failed to prepare image upload: ');
        return {
          imageBase64: image.dataUrl,
          thumbnailBase64: `data:image/png;base64,thumb-of-${fingerprint.slice(0, 8)}`,
          width: image.width,
          height: image.height,
        };
      }),
    retainImages: (fingerprints, pinned) =>
      command('retain_images', [fingerprints, pinned], () => retain(fingerprints, pinned)),
    exportHistory: (clips) =>
      command('export_history', [clips], () => {
        host.exportedHistory = clips;
        const named = clips.filter((record) => record.imageFingerprint !== undefined);
        const images = named.filter((record) => host.images.has(record.imageFingerprint!)).length;
        return {
          path: '/home/user/Documents/ferrowyn-history.json',
          clips: clips.length,
          images,
          missingImages: named.length - images,
        };
      }),
    importHistory: () => command('import_history', [], () => host.historyToImport),
    onHistoryFileProgress: (handler) => subscribe('history-file-progress', handler),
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

// A data URL with a PNG's signature and header for `width` x `height`, and `seed` making it
// distinct: what the fake host's store reads (it decodes nothing).
export function fakePngDataUrl(width: number, height: number, seed: string): string {
  const header = new Uint8Array(24);
  header.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52]);
  const view = new DataView(header.buffer);
  view.setUint32(16, width);
  view.setUint32(20, height);
  return `data:image/png;base64,${btoa(String.fromCharCode(...header) + seed)}`;
}
