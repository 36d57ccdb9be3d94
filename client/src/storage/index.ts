// Settings, session and clip-list storage of the client.
export { CONFIG_KEY, LOCAL_CLIPS_KEY, SESSION_KEY } from './keys';
export { isRecord, replaceKeyValueStore, type KeyValueStore } from './backend';
export {
  DEFAULT_SERVER_URL,
  mentionsLocalhost,
  normalizeServerUrl,
  serverUrlCandidates,
} from './serverUrl';
export {
  currentClientConfig,
  defaultClientConfig,
  initClientConfig,
  loadClientConfig,
  onClientConfigChanged,
  saveClientConfig,
  updateClientConfig,
  type ClientConfig,
  type Theme,
} from './config';
export {
  loadStoredSession,
  onSessionStorageState,
  saveStoredSession,
  sessionStorageState,
  sessionWritesDone,
  type SessionStorageState,
  type SessionUser,
  type StoredSession,
} from './session';
export {
  resolveSessionProtection,
  sessionProtection,
  sessionProtectionNote,
  replaceSessionKeySource,
  type SessionKey,
  type SessionKeySource,
  type SessionProtection,
} from './sessionKey';
export { MAX_EXCLUDED_APPS, appClassList, appClassOf } from './appClasses';
export { LONG_TEXT_PREVIEW, loadLocalClips, saveLocalClips, type ClipsWrite } from './clips';
export {
  confirmLongText,
  forgetLongTextConfirmations,
  isLongTextConfirmed,
  longTextStore,
  replaceLongTextStore,
  type LongTextStore,
} from './longTexts';
export { createConfigStore, type ConfigStore } from './configStore';
