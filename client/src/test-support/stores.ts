// Puts fresh in-memory storage, a fresh session key and the system clock in place for one test.
import { setApiClock } from '../api';
import { replaceKeyValueStore, replaceLongTextStore, replaceSessionKeySource } from '../storage';
import { memoryStorage, type MemoryStorage } from './memoryStorage';
import { freshKeySource } from './sessionKeys';

export function installFreshStores(): MemoryStorage {
  const storage = memoryStorage();
  replaceKeyValueStore(storage);
  replaceSessionKeySource(freshKeySource());
  replaceLongTextStore(null);
  setApiClock(null);
  return storage;
}

// Sets the API clock so that `secondsLeft` remain before `expiresAt`.
export function secondsBefore(expiresAt: number, secondsLeft: number): void {
  setApiClock(() => (expiresAt - secondsLeft) * 1000);
}
