// The picker's state (filter, query, selection, copied mark) and its actions: copying clips back,
// the component copies, the transforms, and what happens when the host shows the window.
import type { TextTransform } from '@ferrowyn/analysis';
import type { HostPort } from '../host';
import type { ClipList } from '../capture';
import type { Clip, Collection } from '../records';
import { createStore, failureMessage, patch, timerSlot, type Store, type Timers } from '../state';
import type { ClientConfig } from '../storage';
import type { SyncActions, VaultActions } from '../contracts';
import { writeClipToClipboard } from './copyClip';
import type { CopyDeps } from './copyDeps';
import { copySnippet, type SnippetFormat } from './copySnippet';
import { copyTransformed } from './copyTransformed';
import { filterClips, type PickerFilter } from './filter';

export const COPIED_MARK_MS = 1200;
export const HIDE_AFTER_COPY_MS = 90;
export const HIDE_AFTER_TRANSFORM_MS = 120;
export const FOCUS_AFTER_SHOWN_MS = 20;
export const PASTE_FAILED = 'Could not paste into the previous window';

export interface PickerState {
  filter: PickerFilter;
  query: string;
  selectedIndex: number;
  // The clip whose copy button shows the check mark.
  copiedClipId: string | null;
  // Counts the requests to put the focus in the search field; the field follows each change.
  focusRequests: number;
  // The selected clip is shown in full over the list.
  previewOpen: boolean;
  // The label of a held-back credential that expired unsaved, said once in a banner.
  expiredSecret: string | null;
}

export interface PickerDeps {
  host: Pick<
    HostPort,
    | 'writeClipboardText'
    | 'writeClipboardImage'
    | 'writeClipboardStoredImage'
    | 'hideWindow'
    | 'pasteIntoPreviousWindow'
  >;
  timers: Timers;
  config: Pick<Store<ClientConfig>, 'get' | 'subscribe'>;
  // The whole clip list and the loaded collections, which the listed clips are filtered from.
  clips: Pick<Store<ClipList>, 'get'>;
  collections(): readonly Collection[];
  showToast(text: string): void;
  // The vault's reveal flow for secrets; without it a secret is not copied at all.
  openSecret?: VaultActions['openSecret'];
  // The silent sync when the window comes up.
  syncNow?: SyncActions['syncNow'];
}

export interface PickerArea {
  state: Store<PickerState>;
  // The clock reading the rows' ages are worked out from (kept fresh by refreshAges).
  ages: Store<number>;
  // Whether copying a secret opens the vault (otherwise secrets offer no copy at all).
  readonly opensSecrets: boolean;
  // The clips listed for the current filter, query and collection, best matches first; the same
  // array until one of those or the clip list changes.
  listed(): readonly Clip[];
  // A new query or filter also closes the preview.
  setQuery(query: string): void;
  setFilter(filter: PickerFilter): void;
  select(index: number): void;
  openPreview(): void;
  closePreview(): void;
  // The host showed the window: selection on the newest unpinned clip (pinned ones stay on top),
  // the preview closed, focus to the search field 20 ms later, and a silent sync; a hide still
  // pending from a copy is cancelled. Query and filter stay.
  pickerShown(): void;
  // A held-back credential expired unsaved: a banner says so until the picker has been shown
  // with it once (`seenNow`: the window is on screen at this moment) or it is dismissed.
  secretExpired(label: string, seenNow: boolean): void;
  dismissExpiredSecret(): void;
  // Enter, a row click or the copy button; Shift keeps the window shown. Enter (`enter`) with
  // pasteAfterCopy on also hides the window and then pastes into the app the picker came from.
  copyClip(clip: Clip, options: { shift: boolean; enter?: boolean }): Promise<void>;
  copySnippet(clip: Clip, format: SnippetFormat): Promise<void>;
  copyTransformed(clip: Clip, transform: TextTransform): Promise<void>;
  hide(): void;
  // Ends the timers and the settings subscription.
  dispose(): void;
}

export function initialPickerState(): PickerState {
  return {
    filter: 'all',
    query: '',
    selectedIndex: 0,
    copiedClipId: null,
    focusRequests: 0,
    previewOpen: false,
    expiredSecret: null,
  };
}

// The newest clip that is not pinned: pinned clips are listed first and keep their place, but
// Enter right after the hotkey should give the latest copy. The first row when all are pinned.
export function newestUnpinnedIndex(clips: readonly Clip[]): number {
  const at = clips.findIndex((clip) => !clip.is_pinned);
  return at < 0 ? 0 : at;
}

export function createPicker(deps: PickerDeps): PickerArea {
  const state = createStore(initialPickerState());
  const markTimer = timerSlot(deps.timers);
  const hideTimer = timerSlot(deps.timers);
  const focusTimer = timerSlot(deps.timers);
  const copyDeps: CopyDeps = { host: deps.host, showToast: deps.showToast };

  const hide = () => {
    deps.host.hideWindow().catch(() => undefined);
  };
  const hideLater = (ms: number) => {
    if (deps.config.get().hideOnCopy) hideTimer.start(ms, hide);
  };
  const hideAndPaste = async () => {
    await deps.host.hideWindow().catch(() => undefined);
    try {
      await deps.host.pasteIntoPreviousWindow();
    } catch (failure: unknown) {
      deps.showToast(failureMessage(failure) || PASTE_FAILED);
    }
  };
  const markCopied = (clip: Clip) => {
    patch(state, { copiedClipId: clip.id });
    markTimer.start(COPIED_MARK_MS, () => patch(state, { copiedClipId: null }));
  };

  let listedFor: { inputs: unknown[]; clips: readonly Clip[] } | null = null;
  const listed = (): readonly Clip[] => {
    const { filter, query } = state.get();
    const { activeCollectionId: active } = deps.config.get();
    const inputs = [deps.clips.get(), filter, query, deps.collections(), active];
    if (listedFor?.inputs.every((input, at) => input === inputs[at])) return listedFor.clips;
    const clips = filterClips(deps.clips.get(), {
      filter,
      query,
      collections: deps.collections(),
      activeCollectionId: active,
    });
    listedFor = { inputs, clips };
    return clips;
  };
  // Whether the banner about an expired credential has been on screen once.
  let expiredSeen = false;

  let activeCollectionId = deps.config.get().activeCollectionId;
  const stopWatchingConfig = deps.config.subscribe((config) => {
    if (config.activeCollectionId === activeCollectionId) return;
    activeCollectionId = config.activeCollectionId;
    patch(state, { selectedIndex: 0 });
  });

  return {
    state,
    ages: createStore(deps.timers.now()),
    opensSecrets: deps.openSecret !== undefined,
    listed,
    setQuery: (query) => {
      if (query !== state.get().query) {
        patch(state, { query, selectedIndex: 0, previewOpen: false });
      }
    },
    setFilter: (filter) => patch(state, { filter, selectedIndex: 0, previewOpen: false }),
    select: (index) => patch(state, { selectedIndex: index }),
    openPreview: () => patch(state, { previewOpen: true }),
    closePreview: () => patch(state, { previewOpen: false }),
    pickerShown() {
      // The window was just brought up on purpose: a hide still pending from a copy must not
      // take it down again.
      hideTimer.cancel();
      const { expiredSecret } = state.get();
      const keepNote = expiredSecret !== null && !expiredSeen;
      expiredSeen = keepNote;
      patch(state, {
        selectedIndex: newestUnpinnedIndex(listed()),
        previewOpen: false,
        expiredSecret: keepNote ? expiredSecret : null,
      });
      focusTimer.start(FOCUS_AFTER_SHOWN_MS, () =>
        state.update((current) => ({ ...current, focusRequests: current.focusRequests + 1 })),
      );
      void deps.syncNow?.({ withMessages: false });
    },
    async copyClip(clip, { shift, enter = false }) {
      if (clip.is_secret) {
        deps.openSecret?.(clip);
        return;
      }
      if (!(await writeClipToClipboard(clip, shift, copyDeps))) return;
      markCopied(clip);
      if (shift) return;
      if (enter && deps.config.get().pasteAfterCopy) {
        hideTimer.start(HIDE_AFTER_COPY_MS, () => void hideAndPaste());
      } else {
        hideLater(HIDE_AFTER_COPY_MS);
      }
    },
    async copySnippet(clip, format) {
      if (await copySnippet(clip, format, copyDeps)) markCopied(clip);
    },
    async copyTransformed(clip, transform) {
      if (await copyTransformed(clip, transform, copyDeps)) hideLater(HIDE_AFTER_TRANSFORM_MS);
    },
    secretExpired(label, seenNow) {
      expiredSeen = seenNow;
      patch(state, { expiredSecret: label });
    },
    dismissExpiredSecret() {
      expiredSeen = false;
      patch(state, { expiredSecret: null });
    },
    hide,
    dispose() {
      stopWatchingConfig();
      markTimer.cancel();
      hideTimer.cancel();
      focusTimer.cancel();
    },
  };
}
