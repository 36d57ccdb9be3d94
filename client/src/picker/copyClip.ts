// Puts a clip back on the clipboard as the picker's Enter, row click and copy button do.
import { snippetToHtmlCss } from '@ferrowyn/analysis';
import type { Clip } from '../records';
import { failureMessage } from '../state';
import { writePicture, type CopyDeps } from './copyDeps';

// Writes the clip and shows what was copied. Never for a secret: the vault reveals those.
// Answers whether the clipboard now holds the clip; a failed write shows its message instead.
export async function writeClipToClipboard(
  clip: Clip,
  shift: boolean,
  deps: CopyDeps,
): Promise<boolean> {
  if (clip.is_secret) return false;
  const meta = clip.metadata;
  try {
    if (clip.clip_type === 'component') {
      if (await writePicture(clip, deps, meta?.thumbnailBase64, meta?.imageBase64)) {
        deps.showToast('Copied UI Snip PNG — paste into ChatGPT, Gemini or Slack');
      } else {
        await deps.host.writeClipboardText(snippetToHtmlCss(meta) || clip.content);
        deps.showToast('Copied UI Snip HTML+CSS');
      }
      return true;
    }
    if (
      clip.clip_type === 'image' &&
      (await writePicture(clip, deps, meta?.imageBase64, meta?.thumbnailBase64))
    ) {
      deps.showToast(shift ? 'Image copied to clipboard' : 'Image copied — ready to paste');
    } else {
      await deps.host.writeClipboardText(clip.content);
      deps.showToast(shift ? 'Copied to system clipboard' : 'Copied — ready to paste');
    }
    return true;
  } catch (failure: unknown) {
    deps.showToast(failureMessage(failure) || 'Could not write to clipboard');
    return false;
  }
}
