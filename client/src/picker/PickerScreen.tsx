// The picker screen: search, filter tabs, banners, the clip list or its empty state with the full
// preview over them, and the transform bar, with the window-wide keyboard map while it is shown.
import { useEffect, useMemo } from 'preact/hooks';
import type { ClipList as ClipListValue, PendingSecret } from '../capture';
import type { FrameArea } from '../frame';
import { createStore, useStore, type Store } from '../state';
import type { ClientConfig, StoredSession } from '../storage';
import type { SyncActions, VaultActions, VaultView } from '../contracts';
import type { PickerArea } from './area';
import { Banners } from './Banners';
import { clipTransforms } from './clipAnalysis';
import { ClipList } from './ClipList';
import { EmptyState } from './EmptyState';
import { tabCounts } from './filter';
import { FilterTabs } from './FilterTabs';
import { prepareSearch } from './search';
import { Preview } from './Preview';
import type { RowOperations } from './RowActions';
import { SearchBar } from './SearchBar';
import { TransformBar } from './TransformBar';
import { usePickerKeys } from './usePickerKeys';

type Readable<T> = Pick<Store<T>, 'get' | 'subscribe'>;

export interface PickerScreenProps {
  picker: PickerArea;
  clips: Readable<ClipListValue>;
  config: Readable<ClientConfig>;
  frame: Pick<FrameArea, 'state' | 'openSettings'>;
  session: Readable<StoredSession | null>;
  pendingSecret: Readable<PendingSecret | null>;
  // Drops the held-back credential (the banner's cross).
  dismissPendingSecret?: () => void;
  sync?: Pick<SyncActions, 'togglePin' | 'trashClip'>;
  vault?: VaultActions;
}

const LOCKED_VAULT: Readable<VaultView> = createStore<VaultView>({
  unlocked: false,
  busy: false,
  countdown: null,
  sheetOpen: false,
});

export function PickerScreen(props: PickerScreenProps) {
  const { picker, sync, vault } = props;
  const state = useStore(picker.state);
  const clips = useStore(props.clips);
  const { activeCollectionId, compactRows } = useStore(props.config);
  const { collections, sessionExpired, platform } = useStore(props.frame.state);
  const signedIn = useStore(props.session) !== null;
  const pendingSecret = useStore(props.pendingSecret);
  const vaultView = useStore(vault?.view ?? LOCKED_VAULT);
  const now = useStore(picker.ages);
  const { filter, query, selectedIndex } = state;

  // Read through the stores above, which redraw the screen whenever the list's inputs change.
  const filtered = picker.listed();
  const counts = useMemo(() => tabCounts(clips), [clips]);
  // While the browser has nothing else to do, never during a keystroke.
  useEffect(() => {
    const idle = requestIdleCallback(() => prepareSearch(clips));
    return () => cancelIdleCallback(idle);
  }, [clips]);
  const selected = filtered[selectedIndex] ?? null;

  const operations = useMemo<RowOperations>(
    () => ({
      copy: (clip, shift) => void picker.copyClip(clip, { shift }),
      copySnippet: (clip, format) => void picker.copySnippet(clip, format),
      hover: picker.select,
      opensSecrets: picker.opensSecrets,
      togglePin: sync && ((clip) => void sync.togglePin(clip)),
      trashClip: sync && ((clip) => void sync.trashClip(clip)),
      encryptClipToVault: vault && ((clip) => void vault.encryptClipToVault(clip)),
    }),
    [picker, sync, vault],
  );

  usePickerKeys({
    picker,
    suspended: () => vault?.view.get().sheetOpen ?? false,
    filtered,
    operations,
  });

  const onVaultTab = filter === 'secret';
  return (
    // Pressing a row or a button leaves the focus in the search field, so typing always searches;
    // presses elsewhere (a scroll bar) keep their default.
    <section
      class="fw-picker"
      onMouseDown={(event) => {
        const target = event.target;
        if (target instanceof Element && target.closest('button, .clip-card'))
          event.preventDefault();
      }}
    >
      <SearchBar
        query={query}
        hotkeyLabel={platform?.hotkeyLabel ?? null}
        focusRequests={state.focusRequests}
        onQuery={picker.setQuery}
      />
      <FilterTabs filter={filter} counts={counts} onFilter={picker.setFilter} />
      <Banners
        pendingSecret={pendingSecret}
        expiredSecret={state.expiredSecret}
        dismissExpiredSecret={picker.dismissExpiredSecret}
        signedIn={signedIn}
        sessionExpired={sessionExpired}
        onVaultTab={onVaultTab}
        vaultUnlocked={vaultView.unlocked}
        vaultBusy={vaultView.busy}
        vault={vault}
        dismissPendingSecret={props.dismissPendingSecret}
        openSettings={props.frame.openSettings}
      />
      <div class="fw-list-area">
        <ClipList
          clips={filtered}
          selectedIndex={selectedIndex}
          copiedClipId={state.copiedClipId}
          collections={collections}
          now={now}
          operations={operations}
          compact={compactRows}
          scrollKey={`${filter}\u0000${query}\u0000${activeCollectionId ?? ''}`}
        />
        {filtered.length === 0 && (
          <EmptyState
            onVaultTab={onVaultTab}
            hasQuery={query !== ''}
            signedIn={signedIn}
            openSettings={props.frame.openSettings}
          />
        )}
        {state.previewOpen && selected && <Preview clip={selected} onClose={picker.closePreview} />}
      </div>
      <TransformBar
        transforms={clipTransforms(selected)}
        onTransform={(transform) => selected && void picker.copyTransformed(selected, transform)}
      />
    </section>
  );
}
