// A clip record for tests: a plain text clip named by its id, with the given fields over it.
import type { Clip } from '../records';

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
