// The clips' pictures, kept by the host's store and referred to by fingerprint.
export {
  createImageKeeper,
  RETAIN_DELAY_MS,
  type ImageKeeper,
  type ImageStoreStats,
} from './keeper';
export { isImageFingerprint } from '../records';
export { imageUrl, storedImageOf, thumbnailUrl } from './refs';
export { StorageLines } from './StorageLines';
