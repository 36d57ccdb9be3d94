// Clips for the sync tests: a service clip by default, local when the id says so.
import type { Clip } from '../records';

export function clip(id: string, extra: Partial<Clip> = {}): Clip {
  return {
    id,
    user_id: id.startsWith('local_') ? 'local' : 'u1',
    content: `content of ${id}`,
    content_hash: `hash-${id}`,
    clip_type: 'text',
    source_domain: null,
    is_pinned: false,
    is_secret: false,
    secret_label: null,
    use_count: 1,
    collection_id: null,
    tags: ['desktop'],
    metadata: null,
    created_at: '2026-01-15T12:00:00.000Z',
    last_copied_at: '2026-01-15T12:00:00.000Z',
    ...extra,
  };
}

export const ids = (list: readonly Clip[]): string[] => list.map((c) => c.id);

// A recently-deleted test over fixed ids and hashes.
export function trashedOf(values: string[]): (c: Partial<Clip>) => boolean {
  const held = new Set(values);
  return (c) =>
    (c.id !== undefined && held.has(c.id)) || (!!c.content_hash && held.has(c.content_hash));
}
