// The line a component row shows: the snip's text without its leading opening tag.

const LEADING_OPEN_TAG = /^<[a-z][a-z0-9-]*>\s*/i;

export function snippetTitle(content: string | null | undefined): string {
  const title = (content ?? '').replace(LEADING_OPEN_TAG, '').trim();
  return title || 'UI Component Snip';
}
