// The clip list and what changes it: capture of copies, the recently-deleted sets, the pending secret.
export { CLIP_LIST_CAP, createClipListStore, type ClipList, type ClipListStore } from './clipList';
export { isLocalClip, putCapturedOnTop, removeById, replaceById, setPinned } from './listOps';
export {
  createRecentlyDeleted,
  RECENTLY_DELETED_MS,
  type RecentlyDeleted,
} from './recentlyDeleted';
export { PENDING_SECRET_MS, type PendingSecret } from './pendingSecret';
