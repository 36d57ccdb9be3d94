// The text of a failure caught as unknown: an Error's message, a host's error string, else empty.
export function failureMessage(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  return typeof failure === 'string' ? failure : '';
}
