// The composition root: builds every area's store and actions from the injected host and clock.
import { setApiClock } from '../api';
import { createAuth, type AuthArea } from '../auth';
import {
  createCapture,
  createClipListStore,
  createLocalPins,
  createPendingSecretTimer,
  createRecentlyDeleted,
  type CaptureArea,
  type ClipListStore,
  type LocalPins,
  type PendingSecret,
  type RecentlyDeleted,
} from '../capture';
import { createFrame, systemPrefersDark, type FrameArea } from '../frame';
import { createHistory, type HistoryArea } from '../history';
import type { HostPort } from '../host';
import { createImageKeeper, type ImageKeeper } from '../images';
import { createPicker, type PickerArea } from '../picker';
import {
  createDisposers,
  createStore,
  type Disposers,
  type PageVisibility,
  type Store,
  type Timers,
} from '../state';
import {
  createConfigStore,
  loadLocalClips,
  saveLocalClips,
  type ClipsWrite,
  type ConfigStore,
  type StoredSession,
} from '../storage';
import { createReach, createSync, type Reach, type SyncArea } from '../sync';
import { createVault, type VaultArea } from '../vault';

export interface AppDeps {
  host: HostPort;
  timers: Timers;
  // The system's colour-scheme preference; the page's own when left out.
  systemPrefersDark?: () => boolean;
  // Whether the window shows the page; the document's visibility when left out.
  visibility?: PageVisibility;
}

export interface App {
  deps: AppDeps;
  config: ConfigStore;
  // The signed-in session, or null; read from storage by startApp.
  session: Store<StoredSession | null>;
  clips: ClipListStore;
  // How the clip list's last write to storage went.
  clipsWrite: Store<ClipsWrite>;
  // The clips' pictures, kept by the host; started by startApp.
  images: ImageKeeper;
  recentlyDeleted: RecentlyDeleted;
  // Pins made here on clips the service does not hold yet (capture sends them, sync keeps them).
  localPins: LocalPins;
  // Whether the service could be reached the last time a sync or an upload tried.
  reach: Reach;
  // Changed by capture (with its 180 s timer) and by the vault; capture.dismissPendingSecret drops it.
  pendingSecret: Store<PendingSecret | null>;
  frame: FrameArea;
  capture: CaptureArea;
  picker: PickerArea;
  sync: SyncArea;
  auth: AuthArea;
  vault: VaultArea;
  // Export, import and clear of the whole history (the settings' card).
  history: HistoryArea;
  // Everything startApp subscribed or started; the page's close ends them all.
  disposers: Disposers;
}

// Reads the settings and the clip list from storage; nothing is subscribed or started yet.
export function createApp(deps: AppDeps): App {
  const { host, timers } = deps;
  setApiClock(timers.now);
  const disposers = createDisposers();
  const config = createConfigStore();
  const session = createStore<StoredSession | null>(null);
  const images = createImageKeeper(host, timers);
  const clipsWrite = createStore<ClipsWrite>('written');
  const clips = createClipListStore(
    loadLocalClips(),
    (list) => clipsWrite.update(() => saveLocalClips(list)),
    images.admit,
  );
  const pendingSecret = createStore<PendingSecret | null>(null);
  const frame = createFrame({
    timers,
    host,
    systemPrefersDark: deps.systemPrefersDark ?? systemPrefersDark,
  });
  frame.followTheme(config.get().theme);
  const recentlyDeleted = createRecentlyDeleted(timers);
  const localPins = createLocalPins(clips.get());
  const reach = createReach(frame, clips, recentlyDeleted, session);
  const capture = createCapture({
    timers,
    clips,
    recentlyDeleted,
    // A held-back credential that expires unsaved is said once, when the picker next shows it.
    pendingSecret: createPendingSecretTimer(pendingSecret, timers, (expired) => {
      host.isWindowVisible().then(
        (shown) => picker.secretExpired(expired.label, shown),
        () => picker.secretExpired(expired.label, false),
      );
    }),
    session,
    config,
    localPins,
    reach,
    frame,
    prepareUpload: images.uploadItem,
  });
  const areas = { deps, config, session, clips, recentlyDeleted, localPins, reach, frame };
  const sync = createSync(areas, { uploadPending: capture.uploadPendingLocalClips });
  const vault = createVault({
    host,
    timers,
    session,
    clips,
    pendingSecret,
    dropPendingSecret: capture.dismissPendingSecret,
    showToast: frame.showToast,
    openSettings: frame.openSettings,
  });
  const auth = createAuth(areas, {
    syncNow: sync.syncNow,
    lockVaultForSignOut: () => {
      vault.lockVault({ silent: true });
      vault.forgetKeyInfo();
    },
  });
  const picker = createPicker({
    host,
    timers,
    config,
    clips,
    collections: () => frame.state.get().collections,
    showToast: frame.showToast,
    openSecret: vault.openSecret,
    syncNow: sync.syncNow,
  });
  const history = createHistory({
    host,
    timers,
    clips,
    session,
    recentlyDeleted,
    localPins,
    showToast: frame.showToast,
    syncNow: sync.syncNow,
  });
  disposers.add(frame.dispose);
  disposers.add(recentlyDeleted.clear);
  disposers.add(reach.dispose);
  disposers.add(capture.dispose);
  disposers.add(picker.dispose);
  disposers.add(vault.dispose);
  return {
    deps,
    config,
    session,
    clips,
    clipsWrite,
    images,
    recentlyDeleted,
    localPins,
    reach,
    pendingSecret,
    frame,
    capture,
    picker,
    sync,
    auth,
    vault,
    history,
    disposers,
  };
}
