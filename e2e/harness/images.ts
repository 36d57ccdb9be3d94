// The app's image store from outside: the files in its data folder, as the host wrote them.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

// The store's folder for the app that runs with this XDG_DATA_HOME.
export function imageStoreFolder(dataHome: string): string {
  return path.join(dataHome, 'ferrowyn-desktop', 'images');
}

// The fingerprints of the stored images (one "<fingerprint>.png" each), sorted.
export function storedImageNames(dataHome: string): string[] {
  const folder = imageStoreFolder(dataHome);
  if (!existsSync(folder)) return [];
  return readdirSync(folder)
    .filter((name) => name.endsWith('.png'))
    .map((name) => name.slice(0, -4))
    .sort();
}

// The stored PNG of a fingerprint, or its thumbnail's.
export function storedImage(dataHome: string, fingerprint: string, thumbnail = false): Buffer {
  const folder = imageStoreFolder(dataHome);
  return readFileSync(
    thumbnail
      ? path.join(folder, 'thumbnails', `${fingerprint}.png`)
      : path.join(folder, `${fingerprint}.png`),
  );
}
