// The page frame around the screens: title bar, footer, toast, theme and settings.
export { Frame } from './Frame';
export { platformLine } from './platform-line';
export {
  createFrame,
  initialFrameState,
  TOAST_MS,
  type FrameArea,
  type FrameState,
  type Screen,
} from './store';
