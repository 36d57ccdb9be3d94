// The host as the page's areas receive it: one record of every command and event subscription,
// so that tests hand in a fake and the browser preview gets the fallbacks of the wrappers.
import {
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
import { isInsideHost } from './bridge';
import {
  getImageUpload,
  retainImages,
  storeImage,
  writeClipboardStoredImage,
} from './imageCommands';
import { exportHistory, importHistory, onHistoryFileProgress } from './historyCommands';
import {
  onCapturePausedChanged,
  onClipboardChanged,
  onDesktopOAuthBrowserFailed,
  onDesktopOAuthCallback,
  onOpenDashboardRequested,
  onPickerShown,
} from './events';

export interface HostPort {
  // Whether the page runs inside the desktop host (false in the browser preview).
  isInsideHost(): boolean;
  getPlatformInfo: typeof getPlatformInfo;
  getCapturePaused: typeof getCapturePaused;
  setCapturePaused: typeof setCapturePaused;
  writeClipboardText: typeof writeClipboardText;
  writeClipboardImage: typeof writeClipboardImage;
  hideWindow: typeof hideWindow;
  showWindow: typeof showWindow;
  openExternalUrl: typeof openExternalUrl;
  startDesktopOAuthListener: typeof startDesktopOAuthListener;
  stopDesktopOAuthListener: typeof stopDesktopOAuthListener;
  openDesktopOAuthPage: typeof openDesktopOAuthPage;
  startWindowDragging: typeof startWindowDragging;
  getLaunchAtLogin: typeof getLaunchAtLogin;
  setLaunchAtLogin: typeof setLaunchAtLogin;
  pasteIntoPreviousWindow: typeof pasteIntoPreviousWindow;
  setCaptureExcludedApps: typeof setCaptureExcludedApps;
  setKeepClipboardOnClose: typeof setKeepClipboardOnClose;
  isWindowVisible: typeof isWindowVisible;
  setHideOnBlur: typeof setHideOnBlur;
  setTrayAttention: typeof setTrayAttention;
  writeClipboardStoredImage: typeof writeClipboardStoredImage;
  storeImage: typeof storeImage;
  getImageUpload: typeof getImageUpload;
  retainImages: typeof retainImages;
  exportHistory: typeof exportHistory;
  importHistory: typeof importHistory;
  onHistoryFileProgress: typeof onHistoryFileProgress;
  onClipboardChanged: typeof onClipboardChanged;
  onPickerShown: typeof onPickerShown;
  onCapturePausedChanged: typeof onCapturePausedChanged;
  onOpenDashboardRequested: typeof onOpenDashboardRequested;
  onDesktopOAuthCallback: typeof onDesktopOAuthCallback;
  onDesktopOAuthBrowserFailed: typeof onDesktopOAuthBrowserFailed;
}

export const hostPort: HostPort = {
  isInsideHost,
  getPlatformInfo,
  getCapturePaused,
  setCapturePaused,
  writeClipboardText,
  writeClipboardImage,
  hideWindow,
  showWindow,
  openExternalUrl,
  startDesktopOAuthListener,
  stopDesktopOAuthListener,
  openDesktopOAuthPage,
  startWindowDragging,
  getLaunchAtLogin,
  setLaunchAtLogin,
  pasteIntoPreviousWindow,
  setCaptureExcludedApps,
  setKeepClipboardOnClose,
  isWindowVisible,
  setHideOnBlur,
  setTrayAttention,
  writeClipboardStoredImage,
  storeImage,
  getImageUpload,
  retainImages,
  exportHistory,
  importHistory,
  onHistoryFileProgress,
  onClipboardChanged,
  onPickerShown,
  onCapturePausedChanged,
  onOpenDashboardRequested,
  onDesktopOAuthCallback,
  onDesktopOAuthBrowserFailed,
};
