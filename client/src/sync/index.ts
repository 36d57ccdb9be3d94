// Cloud sync and live updates: full syncs, the ticker, realtime changes, pin, trash and the dashboard.
export { createSync, type SyncArea } from './createSync';
export type { UploadPending } from './fullSync';
export { mergeFullSync } from './merge';
export { applyRealtimeChange, SECRET_MASK, type RealtimeChange } from './changes';
export { sortForLiveMerge } from './sort';
export { TICK_MS, LIVE_PERIOD_MS, POLL_PERIOD_MS } from './ticker';
export { createReach, type Reach } from './reach';
export { keepRefreshed } from './context';
