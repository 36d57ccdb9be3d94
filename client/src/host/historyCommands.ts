// The history as a file: the host asks the user for the file (the page never names a path),
// writes or reads it, and tells the page how far it got. Each command resolves null when the
// user cancels and rejects with the host's error text, and without the host with a message
// that names the command.
import { invoke, listen } from './bridge';
import type {
  HistoryExportAnswer,
  HistoryFileProgress,
  HistoryImportAnswer,
  HistoryRecord,
  Unlisten,
} from './types';

// Writes the records, each stored image inlined, to a file the user picks.
export function exportHistory(clips: HistoryRecord[]): Promise<HistoryExportAnswer | null> {
  return invoke<HistoryExportAnswer | null>('export_history', { clips });
}

// Reads a history file the user picks; its images are in the store when this resolves.
export function importHistory(): Promise<HistoryImportAnswer | null> {
  return invoke<HistoryImportAnswer | null>('import_history', {});
}

export function onHistoryFileProgress(
  handler: (progress: HistoryFileProgress) => void,
): Promise<Unlisten> {
  return listen<HistoryFileProgress>('history-file-progress', (event) => handler(event.payload));
}
