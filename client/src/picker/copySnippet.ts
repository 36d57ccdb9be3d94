// The component row's four copies: the picture, HTML with CSS, a component file, utility-class markup.
import {
  snippetToHtmlCss,
  snippetToJsxComponent,
  snippetToUtilityMarkup,
  type SnippetSource,
} from '@ferrowyn/analysis';
import type { Clip } from '../records';
import { failureMessage } from '../state';
import { writePicture, type CopyDeps } from './copyDeps';

export type SnippetFormat = 'png' | 'html' | 'jsx' | 'tailwind';

export const SNIPPET_BUTTONS: readonly { format: SnippetFormat; label: string }[] = [
  { format: 'png', label: 'Copy PNG' },
  { format: 'html', label: 'HTML+CSS' },
  { format: 'jsx', label: 'React JSX' },
  { format: 'tailwind', label: 'Tailwind' },
];

function snippetText(meta: SnippetSource, format: Exclude<SnippetFormat, 'png'>): string {
  if (format === 'html') return snippetToHtmlCss(meta);
  if (format === 'jsx') return snippetToJsxComponent(meta);
  return snippetToUtilityMarkup(meta);
}

// Answers whether the copy counts for the clip's copied mark: the picture or a text form was
// written. The fallback from a missing picture to HTML+CSS does not count. Failures show their
// message, or a general one. Never hides the window.
export async function copySnippet(
  clip: Clip,
  format: SnippetFormat,
  deps: CopyDeps,
): Promise<boolean> {
  const meta = clip.metadata;
  try {
    if (format === 'png') {
      if (await writePicture(clip, deps, meta?.thumbnailBase64, meta?.imageBase64)) {
        deps.showToast('Copied UI Snip PNG — paste directly into AI chat!');
        return true;
      }
      deps.showToast('No PNG snapshot saved — copying HTML+CSS instead');
      await deps.host.writeClipboardText(snippetToHtmlCss(meta) || clip.content);
      return false;
    }
    await deps.host.writeClipboardText(snippetText(meta, format) || clip.content);
    deps.showToast(`Copied UI Snip as ${format.toUpperCase()}`);
    return true;
  } catch (failure: unknown) {
    deps.showToast(failureMessage(failure) || 'Failed to copy UI Snip');
    return false;
  }
}
