// The host's content fingerprint of a text: SHA-256 of the text with CRLF folded to LF and white
// space trimmed, as 64 lower-case hex digits.

export async function textFingerprint(text: string): Promise<string> {
  const bytes = new TextEncoder().encode(text.replace(/\r\n/g, '\n').trim());
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}
