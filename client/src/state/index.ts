// The page's state primitives: stores, the injected clock, disposers and the hook that reads a store.
export { createStore, patch, type Dispose, type Store } from './store';
export { systemTimers, timerSlot, type TimerSlot, type Timers } from './timers';
export { createDisposers, type Disposers } from './disposers';
export { useStore } from './useStore';
export { failureMessage } from './failure';
export { documentVisibility, type PageVisibility } from './visibility';
