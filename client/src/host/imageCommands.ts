// The host's image store as the page reaches it: images stay in the host, the page holds their
// fingerprints. Every wrapper rejects with the host's error text, and without the host with a
// message that names the command.
import { invoke } from './bridge';
import type { ImageUpload, RetainedImages, StoredImage } from './types';

// Writes the stored image with `fingerprint` to the clipboard at its stored size.
export async function writeClipboardStoredImage(fingerprint: string): Promise<void> {
  await invoke('write_clipboard_stored_image', { fingerprint });
}

// Keeps an image the page received as a data URL (PNG, JPEG or BMP) in the store.
export function storeImage(dataUrl: string): Promise<StoredImage> {
  return invoke<StoredImage>('store_image', { dataUrl });
}

// The picture an upload of the stored image carries, within the web service's limit.
export function getImageUpload(fingerprint: string): Promise<ImageUpload> {
  return invoke<ImageUpload>('get_image_upload', { fingerprint });
}

// Keeps the listed images (newest first) and those captured since the last call; removes the
// rest, and over the store's cap the oldest that are not pinned.
export function retainImages(fingerprints: string[], pinned: string[]): Promise<RetainedImages> {
  return invoke<RetainedImages>('retain_images', { fingerprints, pinned });
}
