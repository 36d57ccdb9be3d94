// Clips for the sync tests, and reading lists of them.
import type { Clip } from '../records';

export { clip } from '../test-support/clips';

export const ids = (list: readonly Clip[]): string[] => list.map((c) => c.id);

// A recently-deleted test over fixed ids and hashes.
export function trashedOf(values: string[]): (c: Partial<Clip>) => boolean {
  const held = new Set(values);
  return (c) =>
    (c.id !== undefined && held.has(c.id)) || (!!c.content_hash && held.has(c.content_hash));
}
