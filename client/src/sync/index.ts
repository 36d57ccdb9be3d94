// Cloud sync and live updates: full syncs, the ticker, realtime changes, pin, trash and the dashboard.
export type { SyncActions } from './types';
