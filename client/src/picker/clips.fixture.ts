// Clips of every kind the picker lists, for its tests and its test page.
import type { Clip, Collection } from '../records';
import { clip } from '../test-support/clips';

export { clip };

// A 2x2 PNG as a data URL.
export const TINY_PNG =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGNQTX79H4QZYAwAUe4JyX4GS0cAAAAASUVORK5CYII=';

export const WORK: Collection = { id: 'col-work', name: 'Work', color: '#db2777' };

// One clip of each kind the rows draw differently, in list order.
export function mixedClips(): Clip[] {
  return [
    clip('text', { content: 'Meeting notes:\n  ship the   picker on Friday' }),
    clip('code', {
      clip_type: 'code',
      content: "import { render } from 'preact';\nconst app = () => {\n  return null;\n};",
      source_domain: 'app:Code',
    }),
    clip('link', {
      clip_type: 'link',
      content: 'https://example.test/docs/getting-started',
      source_domain: 'example.test',
    }),
    clip('image', {
      clip_type: 'image',
      content: 'Clipboard Image (2x2)',
      metadata: { imageBase64: TINY_PNG, width: 2, height: 2, mimeType: 'image/png' },
    }),
    clip('color', { content: '#2563eb', source_domain: 'terminal:zsh' }),
    clip('json', { content: '{"name":"ferrowyn","version":3}', collection_id: WORK.id }),
    clip('component', {
      clip_type: 'component',
      content: '<button>Sign up today</button>',
      source_domain: 'ui.example.test',
      metadata: {
        componentHtml: '<button class="fw-1">Sign up today</button>',
        componentCss: '.fw-1 { padding: 8px 16px; border-radius: 8px; }',
      },
    }),
    clip('pinned', { content: 'kubectl get pods -A', is_pinned: true, shortcut: '/pods' }),
    clip('secret', {
      content: 'enc:v2:opaque',
      is_secret: true,
      is_pinned: true,
      secret_label: 'GitHub Token',
      encryption_version: 'v2',
    }),
  ];
}
