// The desktop host as the page sees it: commands, events and host detection.
export { hostBridge, invoke, isInsideHost, listen } from './bridge';
export {
  getCapturePaused,
  getLaunchAtLogin,
  getPlatformInfo,
  hideWindow,
  openDesktopOAuthPage,
  isWindowVisible,
  openExternalUrl,
  pasteIntoPreviousWindow,
  setCaptureExcludedApps,
  setCapturePaused,
  setKeepClipboardOnClose,
  setHideOnBlur,
  setLaunchAtLogin,
  setTrayAttention,
  showWindow,
  startDesktopOAuthListener,
  startWindowDragging,
  stopDesktopOAuthListener,
  writeClipboardImage,
  writeClipboardText,
} from './commands';
export {
  onCapturePausedChanged,
  onClipboardChanged,
  onDesktopOAuthBrowserFailed,
  onDesktopOAuthCallback,
  onOpenDashboardRequested,
  onPickerShown,
} from './events';
export { textFingerprint } from './fingerprint';
export { exportHistory, importHistory, onHistoryFileProgress } from './historyCommands';
export {
  getImageUpload,
  retainImages,
  storeImage,
  writeClipboardStoredImage,
} from './imageCommands';
export { hostPort, type HostPort } from './port';
export {
  IMAGE_WRITE_NEEDS_HOST,
  PASTE_NEEDS_HOST,
  SIGN_IN_NEEDS_HOST,
  previewPlatformInfo,
} from './preview';
export type {
  ClipboardPayload,
  ClipboardTextOptions,
  HostBridge,
  HistoryExportAnswer,
  HistoryFileProgress,
  HistoryImportAnswer,
  HistoryRecord,
  HostEvent,
  OAuthBrowserFailure,
  ImageUpload,
  OAuthCallbackPayload,
  PlatformInfo,
  RetainedImages,
  StoredImage,
  Unlisten,
} from './types';
