// The clip picker: search, filter tabs, banners, the clip list, the keyboard map, copying back,
// the component copies and the transform bar.
export {
  COPIED_MARK_MS,
  createPicker,
  FOCUS_AFTER_SHOWN_MS,
  HIDE_AFTER_COPY_MS,
  HIDE_AFTER_TRANSFORM_MS,
  initialPickerState,
  type PickerArea,
  type PickerDeps,
  type PickerState,
} from './area';
export { FILTER_TABS, filterClips, tabCounts, type PickerFilter } from './filter';
export { PickerScreen, type PickerScreenProps } from './PickerScreen';
export { AGE_REFRESH_MS, refreshAges } from './relativeTime';
