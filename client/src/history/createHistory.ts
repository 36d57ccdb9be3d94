// The history controls of the settings screen: export to a file, import from one, clear. One of
// them runs at a time; the state says which, how far it is, and how the last one ended.
import {
  forgetUnlistedLongTexts,
  keepLongText,
  randomSuffix,
  type ClipListStore,
  type LocalPins,
  type RecentlyDeleted,
} from '../capture';
import type { HostPort } from '../host';
import { isLocalClip, isTooLongToSync, type Clip } from '../records';
import { createStore, failureMessage, patch, type Store, type Timers } from '../state';
import { longTextStore, type StoredSession } from '../storage';
import { clearTargets, deleteInAccount, type DeleteStatus } from './clear';
import { historyRecord, importedClip } from './format';
import { mergeImported, type ImportMerge } from './merge';
import { clearedText, deletingText, exportedText, importedText, progressText } from './messages';

export type HistoryWork = 'export' | 'import' | 'clear';

export interface HistoryState {
  // The work under way, or null.
  busy: HistoryWork | null;
  // How far it is, or how the last one ended; null before any and after a cancelled dialog.
  line: string | null;
  // Whether the last one failed.
  failed: boolean;
}

export interface HistoryDeps {
  host: Pick<HostPort, 'exportHistory' | 'importHistory' | 'onHistoryFileProgress'>;
  timers: Timers;
  clips: ClipListStore;
  session: Store<StoredSession | null>;
  recentlyDeleted: RecentlyDeleted;
  localPins: LocalPins;
  showToast(text: string): void;
  syncNow(options: { withMessages: boolean }): Promise<void>;
  deleteStatus?: DeleteStatus;
}

export interface HistoryArea {
  state: Store<HistoryState>;
  // Writes every clip but the vault's items to a file the user picks. Never rejects.
  exportHistory(): Promise<void>;
  // Adds the clips of a file the user picks that the list does not hold yet. Never rejects.
  importHistory(): Promise<void>;
  // Removes every clip but the vault's items (pinned ones only when asked) here and, signed in, in
  // the account. Never rejects.
  clearHistory(options: { includePinned: boolean }): Promise<void>;
}

const NO_MERGE: ImportMerge = { list: [], added: [], updated: [], unchanged: 0, overCap: 0 };

// The whole texts of the long clips whose content the list holds only the beginning of.
async function longTextsOf(list: readonly Clip[]): Promise<Map<string, string>> {
  const elsewhere = list.filter((clip) => clip.metadata?.textElsewhere === true);
  if (elsewhere.length === 0) return new Map();
  const store = longTextStore();
  return (
    (await store?.get(elsewhere.map((clip) => clip.content_hash)).catch(() => null)) ?? new Map()
  );
}

export function createHistory(deps: HistoryDeps): HistoryArea {
  const { host, clips, session, recentlyDeleted, localPins } = deps;
  const state = createStore<HistoryState>({ busy: null, line: null, failed: false });

  const begin = (work: HistoryWork, line: string): boolean => {
    if (state.get().busy) return false;
    patch(state, { busy: work, line, failed: false });
    return true;
  };
  const say = (line: string) => patch(state, { line });
  const end = (line: string | null, failed = false) => {
    patch(state, { busy: null, line, failed });
    if (line) deps.showToast(line);
  };
  const failed = (failure: unknown, fallback: string) =>
    end(failureMessage(failure) || fallback, true);

  async function withFileProgress(work: () => Promise<void>): Promise<void> {
    const stop = await host
      .onHistoryFileProgress((progress) => say(progressText(progress)))
      .catch(() => () => undefined);
    try {
      await work();
    } finally {
      stop();
    }
  }

  async function exportHistory(): Promise<void> {
    if (!begin('export', 'Choose where to export…')) return;
    await withFileProgress(async () => {
      try {
        const list = clips.get();
        const texts = await longTextsOf(list);
        const records = list.flatMap((clip) => {
          const record = historyRecord(clip, texts.get(clip.content_hash) ?? clip.content);
          return record ? [record] : [];
        });
        const answer = await host.exportHistory(records);
        end(answer ? exportedText(answer, list.length - records.length) : null);
      } catch (failure: unknown) {
        failed(failure, 'Could not export the history');
      }
    });
  }

  // The file's records as local clips merged into the list; answers the merge.
  async function adopt(records: readonly unknown[]): Promise<{ merge: ImportMerge; used: number }> {
    const now = deps.timers.now();
    const userId = session.get()?.user.id ?? null;
    const imported = records.flatMap((record, at) => {
      const clip = importedClip(record, at, { now, userId, suffix: randomSuffix });
      return clip ? [clip] : [];
    });
    // A sync under way may still carry clips deleted a moment ago (a clear): it ends first, so
    // that letting their content go below cannot bring them back.
    if (session.get()) await deps.syncNow({ withMessages: false });
    recentlyDeleted.letGoOf(new Set(imported.map((clip) => clip.content_hash)));
    let merge = NO_MERGE;
    clips.apply((list) => {
      merge = mergeImported(list, imported);
      return merge.list;
    });
    // Pins of clips the service does not hold yet reach it after their upload.
    for (const clip of [...merge.added, ...merge.updated]) {
      if (clip.is_pinned) localPins.mark(clip.content_hash, true);
    }
    for (const clip of merge.added) if (isTooLongToSync(clip)) void keepLongText(clips, clip);
    if (session.get() && merge.added.length > 0) void deps.syncNow({ withMessages: false });
    return { merge, used: imported.length };
  }

  async function importHistory(): Promise<void> {
    if (!begin('import', 'Choose a history file…')) return;
    await withFileProgress(async () => {
      try {
        const answer = await host.importHistory();
        if (!answer) return end(null);
        say('Adding the clips…');
        const { merge, used } = await adopt(answer.clips);
        const unusable = answer.clips.length - used;
        const problem =
          answer.problems[0] ?? (unusable > 0 ? 'a record this app cannot use' : null);
        end(importedText({ merge, skipped: answer.skipped + unusable, problem }));
      } catch (failure: unknown) {
        failed(failure, 'Could not import the history');
      }
    });
  }

  async function clearHistory({ includePinned }: { includePinned: boolean }): Promise<void> {
    const targets = clearTargets(clips.get(), includePinned);
    if (targets.length === 0 || !begin('clear', 'Clearing…')) return;
    // Held until the account has answered for every clip, so no sync brings one back meanwhile.
    const letGo = targets.map((clip) => recentlyDeleted.hold(clip));
    for (const clip of targets) localPins.settle(clip.content_hash);
    const ids = new Set(targets.map((clip) => clip.id));
    clips.apply((list) => {
      const kept = list.filter((clip) => !ids.has(clip.id));
      return kept.length === list.length ? list : kept;
    });
    void forgetUnlistedLongTexts(clips);
    try {
      const inAccount = session.get() !== null && targets.some((clip) => !isLocalClip(clip));
      const deletion = inAccount
        ? await deleteInAccount(
            targets,
            session,
            (done, total) => say(deletingText(done, total)),
            deps.deleteStatus,
          )
        : { notDeleted: 0, reason: null };
      end(
        clearedText({ cleared: targets.length, inAccount, ...deletion }),
        deletion.notDeleted > 0,
      );
    } finally {
      for (const release of letGo) release();
    }
  }

  return { state, exportHistory, importHistory, clearHistory };
}
