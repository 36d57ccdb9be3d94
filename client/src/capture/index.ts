// The clip list and what changes it: capture of copies, the upload queue, the recently-deleted
// sets, the pending secret.
export { CLIP_LIST_CAP, createClipListStore, type ClipList, type ClipListStore } from './clipList';
export { isLocalClip, putCapturedOnTop, removeById, replaceById, setPinned } from './listOps';
export {
  createRecentlyDeleted,
  RECENTLY_DELETED_MS,
  type RecentlyDeleted,
} from './recentlyDeleted';
export { createLocalPins, type LocalPins } from './localPins';
export {
  forgetUnlistedLongTexts,
  keepLongText,
  LONG_TEXT_LOST,
  restoreLongTexts,
} from './longTexts';
export { isPendingUpload, queuedUploadItem, randomSuffix } from './localClip';
export {
  createPendingSecretTimer,
  PENDING_SECRET_MS,
  type PendingSecret,
  type PendingSecretTimer,
} from './pendingSecret';
export { isBrowserSource, isCodeText, isLinkText } from './classify';
export { captureVerdict, SECRET_SCAN_CHARS } from './secretVerdict';
export {
  BROWSER_SOURCE_WAIT_MS,
  createCapture,
  UPLOAD_BATCH,
  type CaptureArea,
  type CaptureDeps,
} from './capture';
