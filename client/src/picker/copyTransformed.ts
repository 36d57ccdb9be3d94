// The transform bar's action: copies the transformed text of a clip; the clip itself stays as it is.
import { applyTransform, type TextTransform } from '@ferrowyn/analysis';
import type { Clip } from '../records';
import type { CopyDeps } from './copyDeps';

// Answers whether the result reached the clipboard; a failed transform or write shows why.
export async function copyTransformed(
  clip: Clip,
  transform: TextTransform,
  deps: CopyDeps,
): Promise<boolean> {
  const outcome = applyTransform(clip.content ?? '', transform.id);
  if (!outcome.ok) {
    deps.showToast(outcome.error || 'Transform failed');
    return false;
  }
  try {
    await deps.host.writeClipboardText(outcome.result);
  } catch {
    deps.showToast('Failed to copy transformed text');
    return false;
  }
  deps.showToast(`Copied (${transform.label})`);
  return true;
}
