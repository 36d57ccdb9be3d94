// Records exchanged with the desktop host.

export interface PlatformInfo {
  os: string;
  arch: string;
  sessionType: string;
  sourceTag: string;
  hotkeyLabel: string;
  isGnomeWayland: boolean;
  // How the host reaches the clipboard ("X11", "XWayland", "Wayland (wlr-data-control)", …); hosts
  // that do not say leave it out.
  clipboard?: string;
}

export interface ClipboardPayload {
  kind: 'text' | 'image';
  content: string;
  contentHash: string;
  // Null for images too: the host keeps an image in its store under `contentHash`.
  imageBase64: string | null;
  width: number | null;
  height: number | null;
  sourceDomain: string;
  copiedAt: string;
}

// An image kept by the host's store: named by the fingerprint of its stored PNG.
export interface StoredImage {
  fingerprint: string;
  width: number;
  height: number;
}

// What an upload of a stored image carries: PNG data URLs within the web service's limit.
export interface ImageUpload {
  imageBase64: string;
  thumbnailBase64: string | null;
  width: number;
  height: number;
}

// The store after a retain: its images and bytes, and the listed ones removed over its cap.
export interface RetainedImages {
  count: number;
  bytes: number;
  evicted: string[];
}

// One clip of a history file as the page hands it to the host: the file's record, with the
// fingerprint of its stored image, which the host inlines.
export type HistoryRecord = Record<string, unknown> & { imageFingerprint?: string };

// What an export wrote: where, how many clips and pictures, and pictures no longer stored.
export interface HistoryExportAnswer {
  path: string;
  clips: number;
  images: number;
  missingImages: number;
}

// What an import read: the file's readable records (each image now in the store, named by
// `storedImage`, and `content_hash` worked out by the host), and those left out.
export interface HistoryImportAnswer {
  path: string;
  clips: unknown[];
  skipped: number;
  // The first few records left out and why, "clip 4: its image is missing".
  problems: string[];
}

// How far the host's file work is: records written (export) or bytes read (import).
export interface HistoryFileProgress {
  operation: 'export' | 'import';
  done: number;
  total: number;
}

export interface ClipboardTextOptions {
  // Marks the text secret for other clipboard managers.
  concealed?: boolean;
  // Writes only while the clipboard's text has this fingerprint.
  expectedFingerprint?: string;
}

// What the browser sign-in page posted back to the loopback listener.
export type OAuthCallbackPayload = Record<string, unknown>;

// A browser opener that ended in failure: the page it was to open, and why.
export interface OAuthBrowserFailure {
  url: string;
  error: string;
}

export type Unlisten = () => void;

export interface HostEvent<T> {
  event: string;
  payload: T;
}

// The page-global object the host injects as window.__FERROWYN__.
export interface HostBridge {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  listen<T>(event: string, handler: (event: HostEvent<T>) => void): Promise<Unlisten>;
  openUrl(url: string): Promise<unknown>;
  startDragging(): Promise<unknown>;
}
