// The name an image is kept under by the host's store: its content fingerprint, 64 lower-case hex
// digits. Anything else never names a stored image.
const FINGERPRINT = /^[0-9a-f]{64}$/;

export function isImageFingerprint(value: unknown): value is string {
  return typeof value === 'string' && FINGERPRINT.test(value);
}
