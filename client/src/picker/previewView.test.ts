// Where the full preview takes a picture from: the host's store at full size, never the thumbnail of
// a stored image; the picture a clip still carries only until the host has stored it.
import { expect, test } from 'vitest';
import { clip, TINY_PNG } from './clips.fixture';
import { previewImageSource } from './previewView';

const FINGERPRINT = 'ab'.repeat(32);

test.each([
  [
    'a stored image',
    clip('a', { clip_type: 'image', metadata: { imageFingerprint: FINGERPRINT } }),
    `ferrowyn://image/${FINGERPRINT}`,
  ],
  [
    'a stored component snapshot',
    clip('b', { clip_type: 'component', metadata: { imageFingerprint: FINGERPRINT } }),
    `ferrowyn://image/${FINGERPRINT}`,
  ],
  [
    'an image the host has not stored yet',
    clip('c', { clip_type: 'image', metadata: { imageBase64: TINY_PNG } }),
    TINY_PNG,
  ],
  [
    'a fingerprint that is not one',
    clip('d', { clip_type: 'image', metadata: { imageFingerprint: '../../etc/passwd' } }),
    null,
  ],
  ['a text', clip('e', { clip_type: 'text', content: 'plain' }), null],
])('%s', (_label, given, source) => {
  expect(previewImageSource(given)).toBe(source);
});
