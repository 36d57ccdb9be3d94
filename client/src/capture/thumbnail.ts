// Small thumbnails of captured images, so that rows draw a few kilobytes instead of a full image.

const THUMBNAIL_SIDE = 96;

export interface ThumbnailSource {
  dataUrl: string;
  // The image's size when known; otherwise the image is decoded once at full size to learn it.
  width: number | null;
  height: number | null;
}

// Answers a PNG data URL, or null when it cannot be made (no canvas, an unreadable image).
export type MakeThumbnail = (image: ThumbnailSource) => Promise<string | null>;

// The longest side becomes 96 pixels, the other keeps the proportion (at least 1); never enlarged.
export function thumbnailSize(width: number, height: number): { width: number; height: number } {
  const longest = Math.max(width, height);
  if (longest <= THUMBNAIL_SIDE) return { width, height };
  const scale = THUMBNAIL_SIDE / longest;
  return {
    width: Math.max(1, Math.round(width * scale)),
    height: Math.max(1, Math.round(height * scale)),
  };
}

// The page's security policy lets no request read a data URL, so the bytes are decoded here.
function dataUrlBlob(dataUrl: string): Blob | null {
  const match = /^data:([^;,]*)(?:;[^,]*)?;base64,/.exec(dataUrl);
  if (!match) return null;
  const binary = atob(dataUrl.slice(match[0].length));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return new Blob([bytes], { type: match[1] || 'image/png' });
}

function blobDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(blob);
  });
}

// Decodes the image with the browser's decoder, scales it and encodes a PNG (the host writes PNG
// back to the clipboard when a row has nothing else to copy).
export const canvasThumbnail: MakeThumbnail = async (image) => {
  if (typeof OffscreenCanvas === 'undefined' || typeof createImageBitmap !== 'function') {
    return null;
  }
  try {
    const blob = dataUrlBlob(image.dataUrl);
    if (!blob) return null;
    // With the size known, the decoder scales as it decodes.
    const known = image.width && image.height ? thumbnailSize(image.width, image.height) : null;
    const bitmap = known
      ? await createImageBitmap(blob, {
          resizeWidth: known.width,
          resizeHeight: known.height,
          resizeQuality: 'high',
        })
      : await createImageBitmap(blob);
    const size = thumbnailSize(bitmap.width, bitmap.height);
    const canvas = new OffscreenCanvas(size.width, size.height);
    const context = canvas.getContext('2d');
    if (!context) return null;
    context.imageSmoothingQuality = 'high';
    context.drawImage(bitmap, 0, 0, size.width, size.height);
    bitmap.close();
    return await blobDataUrl(await canvas.convertToBlob({ type: 'image/png' }));
  } catch {
    return null;
  }
};
