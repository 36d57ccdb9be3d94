// What the sign-in, sync and vault areas offer the screens, apart from the areas themselves, so that
// the frame and the picker name these operations without importing the areas that implement them.
export type { AuthActions } from './auth';
export type { SyncActions } from './sync';
export type { VaultActions, VaultView } from './vault';
