// What the history controls say when their work is done, and while it runs.
import type { HistoryExportAnswer, HistoryFileProgress } from '../host';
import { CLIP_LIST_CAP } from '../records';
import type { ImportMerge } from './merge';

// "1 clip", "40 clips".
export function countOf(count: number): string {
  return count === 1 ? '1 clip' : `${count} clips`;
}

export function exportedText(answer: HistoryExportAnswer, secretsLeftOut: number): string {
  let text = `Exported ${countOf(answer.clips)} to ${answer.path}`;
  if (secretsLeftOut > 0) {
    text += `; ${secretsLeftOut === 1 ? 'a Secret Vault item stays' : `${secretsLeftOut} Secret Vault items stay`} in your vault only`;
  }
  if (answer.missingImages > 0) {
    text += `; ${answer.missingImages === 1 ? '1 picture was' : `${answer.missingImages} pictures were`} no longer stored`;
  }
  return text;
}

export interface ImportOutcome {
  merge: Pick<ImportMerge, 'added' | 'updated' | 'unchanged' | 'overCap'>;
  // Records the host or the page could not use, and the first reason given.
  skipped: number;
  problem: string | null;
}

export function importedText({ merge, skipped, problem }: ImportOutcome): string {
  const added = merge.added.length;
  const updated = merge.updated.length;
  const parts: string[] = [];
  if (added > 0) parts.push(`Imported ${countOf(added)}`);
  if (updated > 0) parts.push(`${countOf(updated)} already here took the file's pin or time`);
  if (added === 0 && updated === 0) {
    parts.push(
      merge.unchanged > 0
        ? `Nothing new: the file's ${countOf(merge.unchanged)} ${merge.unchanged === 1 ? 'is' : 'are'} in the history already`
        : 'Nothing imported',
    );
  }
  if (merge.overCap > 0) {
    parts.push(
      `${countOf(merge.overCap)} did not fit (the history keeps ${CLIP_LIST_CAP} clips that are not pinned)`,
    );
  }
  if (skipped > 0) {
    parts.push(`${countOf(skipped)} could not be read${problem ? ` (${problem})` : ''}`);
  }
  return parts.join('; ');
}

export interface ClearOutcome {
  cleared: number;
  // Whether the clips were deleted in the account too (signed in).
  inAccount: boolean;
  // Clips the service did not delete, and why.
  notDeleted: number;
  reason: string | null;
}

export function clearedText({ cleared, inAccount, notDeleted, reason }: ClearOutcome): string {
  if (notDeleted === 0) {
    return `Cleared ${countOf(cleared)}${inAccount ? ' here and in your account' : ''}`;
  }
  const failed = notDeleted === 1 ? '1 could' : `${notDeleted} could`;
  const back = notDeleted === 1 ? 'comes' : 'come';
  return `Cleared ${countOf(cleared)} here; ${failed} not be deleted in your account (${reason ?? 'no answer'}) and ${back} back with the next sync`;
}

export function progressText(progress: HistoryFileProgress): string {
  if (progress.operation === 'export') {
    return `Exporting… ${progress.done} of ${countOf(progress.total)}`;
  }
  const percent = progress.total > 0 ? Math.floor((progress.done * 100) / progress.total) : 0;
  return `Importing… ${percent}%`;
}

export function deletingText(done: number, total: number): string {
  return `Deleting in your account… ${done} of ${total}`;
}
