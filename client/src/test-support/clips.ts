// A clip record for tests: a plain text clip named by its id, with the given fields over it; and
// the host's report of a text copy.
import { createHash } from 'node:crypto';
import type { ClipboardPayload } from '../host';
import type { Clip } from '../records';

// The host's fingerprint of a text: CRLF folded, trimmed, SHA-256 in hex.
export function textHash(text: string): string {
  return createHash('sha256').update(text.replace(/\r\n/g, '\n').trim()).digest('hex');
}

export function textPayload(content: string, sourceDomain = 'desktop:linux'): ClipboardPayload {
  return {
    kind: 'text',
    content,
    contentHash: textHash(content),
    imageBase64: null,
    width: null,
    height: null,
    sourceDomain,
    copiedAt: '1700000000000',
  };
}

export function clip(id: string, fields: Partial<Clip> = {}): Clip {
  return {
    id,
    user_id: 'local',
    content: `content of ${id}`,
    content_hash: `hash-${id}`,
    clip_type: 'text',
    source_domain: 'desktop:linux',
    is_pinned: false,
    is_secret: false,
    secret_label: null,
    use_count: 1,
    collection_id: null,
    tags: ['desktop'],
    metadata: null,
    created_at: '2026-01-15T11:00:00.000Z',
    last_copied_at: '2026-01-15T11:00:00.000Z',
    ...fields,
  };
}
