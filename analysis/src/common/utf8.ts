// The one UTF-8 codec of the library: the platform's encoder and decoder, typed without the DOM's library.

interface CodecGlobals {
  readonly TextEncoder?: new () => { encode(text: string): Uint8Array };
  readonly TextDecoder?: new (
    label: 'utf-8',
    options: { readonly fatal: false; readonly ignoreBOM: true },
  ) => { decode(bytes: Uint8Array): string };
}

const platform = globalThis as unknown as CodecGlobals;

/** UTF-8 bytes of a text; a lone surrogate becomes U+FFFD. Throws only on a platform without TextEncoder. */
export function utf8Encode(text: string): Uint8Array {
  if (platform.TextEncoder === undefined) throw new Error('TextEncoder is not available');
  return new platform.TextEncoder().encode(text);
}

/** Decodes UTF-8, replacing invalid sequences with U+FFFD and keeping a leading U+FEFF. */
export function utf8Decode(bytes: Uint8Array): string {
  if (platform.TextDecoder === undefined) throw new Error('TextDecoder is not available');
  return new platform.TextDecoder('utf-8', { fatal: false, ignoreBOM: true }).decode(bytes);
}
