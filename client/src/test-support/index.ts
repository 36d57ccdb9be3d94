// Helpers shared by the client's tests.
export { memoryStorage, type MemoryStorage } from './memoryStorage';
export { freshKeySource } from './sessionKeys';
export {
  clearFaults,
  enableVault,
  injectFault,
  requestCount,
  serviceSql,
  serviceUrl,
  signUp,
  TEST_PASSWORD,
  TEST_VAULT_ITERATIONS,
  uniqueEmail,
  type Fault,
} from './service';
export {
  startHttpFixture,
  type CannedReply,
  type HttpFixture,
  type RecordedRequest,
} from './httpFixture';
export { secondsBefore, installFreshStores } from './stores';
export { manualTimers, type ManualTimers } from './manualTimers';
export {
  fakeHost,
  fakePlatformInfo,
  fakePngDataUrl,
  type FakeHost,
  type HostCall,
} from './fakeHost';
export { waitFor } from './waitFor';
export { memoryLongTexts, type MemoryLongTexts } from './longTexts';
export { gateFetch, type FetchGate, type HeldRequest } from './fetchGate';
export { clip, textHash, textPayload } from './clips';
