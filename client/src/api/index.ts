// The client for the web service's HTTP API.
export { authenticate, type AuthMode } from './auth';
export { exchangeSigninCode } from './desktopCode';
export { refreshSession } from './refresh';
export {
  authorizedRequest,
  setSessionExpiredHandler,
  type RequestOptions,
  type SessionChanged,
} from './authorized';
export {
  CLIP_PAGE,
  ClipFetchError,
  deleteClip,
  deleteClipStatus,
  fetchClips,
  fetchCollections,
  meansUnreachable,
  setClipPinned,
  syncClips,
  uploadClip,
} from './clips';
export {
  createEncryptedSecret,
  encryptExistingClip,
  fetchClipCiphertext,
  fetchVaultKeys,
  type NewSecret,
} from './vault';
export { fetchRealtimeConfig } from './realtime';
export { setApiClock, type Clock } from './clock';
export type {
  AuthOutcome,
  CiphertextOutcome,
  RealtimeConfig,
  RefreshOutcome,
  SecretSaveOutcome,
  SyncOutcome,
} from './records';
