// Plain records shared by every part of the page: clips, collections, upload items, vault key information.
export type { Clip, ClipMetadata, ClipUploadItem, Collection } from './clip';
export type { VaultKeyInfo } from './vault';
export { CLIP_LIST_CAP, capUnpinned, isLocalClip } from './clipCap';
export { copiedAt } from './copiedAt';
export { isImageFingerprint } from './imageFingerprint';
export {
  isTextTooLongToSync,
  isTooLongToSync,
  LOCAL_ONLY_LABEL,
  SYNC_TEXT_LIMIT,
} from './longText';
