// Cloud sync and live updates: full syncs, the ticker, realtime changes, pin, trash and the dashboard.
export type { SyncActions } from './types';
export { createSync, type SyncArea, type SyncOptions } from './createSync';
export type { SyncContext } from './context';
export type { UploadPending } from './fullSync';
export type { RealtimeOptions } from './realtime';
export { mergeFullSync } from './merge';
export { applyRealtimeChange, SECRET_MASK, type RealtimeChange } from './changes';
export { sortForLiveMerge } from './sort';
export { TICK_MS, LIVE_PERIOD_MS, POLL_PERIOD_MS } from './ticker';
