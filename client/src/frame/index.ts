// The page frame around the screens: title bar, footer, toast, theme and settings.
export { Frame } from './Frame';
export type { FrameHost, FrameProps, FrameSync, FrameVault } from './slots';
export { platformLine, platformNotes } from './platform-line';
export { systemPrefersDark } from './colorScheme';
export { oppositeTheme, resolveTheme, type ResolvedTheme } from './theme';
export { PAUSE_FAILED } from './pause';
export {
  ACTION_TOAST_MS,
  createFrame,
  TOAST_MS,
  type FrameArea,
  type FrameDeps,
  type ToastOptions,
} from './store';
export { initialFrameState, type FrameState, type Screen, type ToastAction } from './frameState';
export { adoptLaunchAtLogin, toggleLaunchAtLogin } from './launchAtLogin';
export { handCaptureSettingsToHost } from './captureSettings';
export { CARET_BLINK_FOR_MS, CARET_BLINK_MS, caretBlink, startCaretBlink } from './caretBlink';
