// A clip list like a busy user's: 250 clips of every kind, 20 of them images with photo-like
// thumbnails and smooth full pictures, so that the whole list fits the page's storage.
import { clip } from '../../client/src/picker/clips.fixture';
import type { Clip } from '../../client/src/records';
import { makeImage, sha256Hex } from '../../e2e/harness';

const WORDS = [
  'deploy',
  'staging',
  'invoice',
  'kubernetes',
  'meeting',
  'release',
  'budget',
  'review',
  'customer',
  'postgres',
  'frontend',
  'latency',
  'roadmap',
  'incident',
  'migration',
  'design',
];

function word(i: number): string {
  return WORDS[i % WORDS.length] ?? 'clip';
}

function base(i: number, content: string, fields: Partial<Clip> = {}): Clip {
  const at = new Date(Date.UTC(2026, 0, 15, 12, 0, 0) - i * 97_000).toISOString();
  return clip(`local_${1768478400000 - i}_bench`, {
    content,
    content_hash: sha256Hex(content),
    source_domain: i % 3 === 0 ? 'app:Code' : i % 3 === 1 ? 'terminal:zsh' : 'docs.example.test',
    is_pinned: i % 17 === 0,
    created_at: at,
    last_copied_at: at,
    ...fields,
  });
}

async function dataUrl(spec: string, width: number, height: number): Promise<string> {
  return `data:image/png;base64,${(await makeImage(spec, width, height, 'png')).toString('base64')}`;
}

// Text clips come first so that the copy-back figure finds plain texts on top; then every kind,
// with an image at every 11th place until there are `images` of them.
export async function mixedClips(count = 250, images = 20): Promise<Clip[]> {
  const clips: Clip[] = [];
  let imagesLeft = images;
  for (let i = 0; i < count; i += 1) {
    const w = word(i);
    const kind = i < 20 ? -1 : i % 8;
    if (i >= 20 && i % 11 === 0 && imagesLeft > 0) {
      imagesLeft -= 1;
      const metadata = {
        imageBase64: await dataUrl(`gradient:#2563eb-#db2777`, 640, 400),
        thumbnailBase64: await dataUrl('plasma:fractal', 96, 60),
        width: 640,
        height: 400,
        mimeType: 'image/png',
      };
      clips.push(base(i, `Clipboard Image (640x400) ${i}`, { clip_type: 'image', metadata }));
    } else if (kind === 1 || kind === 5) {
      const code = `import { ${w} } from './${w}';\nexport const run${i} = async () => {\n  await ${w}(${i});\n};`;
      clips.push(base(i, code, { clip_type: 'code' }));
    } else if (kind === 2) {
      clips.push(base(i, `https://${w}.example.test/path/${i}?q=${w}`, { clip_type: 'link' }));
    } else if (kind === 3) {
      clips.push(base(i, JSON.stringify({ name: w, id: i, tags: [w, 'x'], nested: { ok: true } })));
    } else if (kind === 4) {
      clips.push(base(i, `#${(0x2563eb + i * 4099).toString(16).slice(-6)}`));
    } else if (kind === 6) {
      const metadata = {
        componentHtml: `<button class="fw-1">${w} now</button>`,
        componentCss: '.fw-1 { padding: 8px 16px; }',
      };
      clips.push(base(i, `<button>${w} now</button>`, { clip_type: 'component', metadata }));
    } else {
      const text =
        `${w} notes ${i}: the ${word(i + 3)} for ${word(i + 7)} is due on Friday, ` +
        `check the ${word(i + 5)} dashboard and reply to the ${word(i + 9)} thread`;
      clips.push(base(i, text));
    }
  }
  return clips;
}
