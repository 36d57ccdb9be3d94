// Test page entry: the picker screen over a recording host, a manual clock and plain stores, with
// recording stand-ins for the sync and vault areas, driven from the test through `fwPicker`.
import { h, render } from 'preact';
import type { PendingSecret } from '../capture';
import { createClipListStore } from '../capture';
import { createFrame } from '../frame';
import type { Clip, Collection } from '../records';
import { createStore, patch } from '../state';
import { defaultClientConfig, type ClientConfig, type StoredSession } from '../storage';
import { fakeHost, type HostCall } from '../test-support/fakeHost';
import { manualTimers } from '../test-support/manualTimers';
import type { SyncActions, VaultActions, VaultView } from '../contracts';
import { createPicker, PickerScreen, refreshAges, type PickerState } from '.';
import './picker.css';
import './rows.css';

export interface MountOptions {
  clips: Clip[];
  collections?: Collection[];
  activeCollectionId?: string | null;
  signedIn?: boolean;
  sessionExpired?: boolean;
  hideOnCopy?: boolean;
  compactRows?: boolean;
  pendingSecret?: PendingSecret | null;
  // The label of a held-back secret that expired unsaved.
  expiredSecret?: string;
  // Which of the other areas are there; absent areas leave their controls out.
  withSync?: boolean;
  withVault?: boolean;
  vaultUnlocked?: boolean;
}

const SESSION: StoredSession = {
  serverUrl: 'https://sync.example.test',
  accessToken: 'a',
  refreshToken: 'r',
  user: { id: 'u1', email: 'u@example.test', plan_tier: 'free', max_history_items: 200 },
};

function mount(options: MountOptions) {
  const root =
    document.getElementById('root') ?? document.body.appendChild(document.createElement('div'));
  root.id = 'root';
  // The frame gives its screen slot the window's height; the list scrolls inside it.
  document.body.style.margin = '0';
  root.style.cssText = 'height: 100vh; display: flex; flex-direction: column;';
  render(null, root);
  const host = fakeHost();
  const timers = manualTimers(Date.UTC(2026, 0, 15, 12, 0, 0));
  const toasts: string[] = [];
  const operations: string[] = [];
  const frame = createFrame({ timers, host, systemPrefersDark: () => false });
  patch(frame.state, {
    platform: { ...host.platform, hotkeyLabel: 'Ctrl+Alt+P' },
    collections: options.collections ?? [],
    sessionExpired: options.sessionExpired ?? false,
  });
  const config = createStore<ClientConfig>({
    ...defaultClientConfig(),
    hideOnCopy: options.hideOnCopy ?? true,
    compactRows: options.compactRows ?? false,
    activeCollectionId: options.activeCollectionId ?? null,
  });
  const vaultView = createStore<VaultView>({
    unlocked: options.vaultUnlocked ?? false,
    busy: false,
    countdown: null,
    sheetOpen: false,
  });
  const vault: VaultActions = {
    view: vaultView,
    openSecret: (clip) => void operations.push(`openSecret ${clip.id}`),
    encryptClipToVault: async (clip) => void operations.push(`encrypt ${clip.id}`),
    savePendingSecret: async () => void operations.push('savePendingSecret'),
    lockVault: ({ silent }) => void operations.push(`lockVault ${silent}`),
    forgetKeyInfo: () => void operations.push('forgetKeyInfo'),
  };
  const sync: Pick<SyncActions, 'togglePin' | 'trashClip'> = {
    togglePin: async (clip) => void operations.push(`togglePin ${clip.id}`),
    trashClip: async (clip) => void operations.push(`trashClip ${clip.id}`),
  };
  const clips = createClipListStore(options.clips, () => undefined);
  const picker = createPicker({
    host,
    timers,
    config,
    clips,
    collections: () => frame.state.get().collections,
    showToast: (text) => {
      toasts.push(text);
      frame.showToast(text);
    },
    openSecret: options.withVault ? vault.openSecret : undefined,
    syncNow: async (sync) => void operations.push(`syncNow ${sync.withMessages}`),
  });
  // The page counts as shown throughout: the rows' ages follow the manual clock once a minute.
  refreshAges(picker.ages, timers, { shown: () => true, watch: () => () => {} });
  const pendingSecret = createStore<PendingSecret | null>(options.pendingSecret ?? null);
  if (options.expiredSecret) picker.secretExpired(options.expiredSecret, true);
  render(
    h(PickerScreen, {
      picker,
      clips,
      config,
      frame,
      session: createStore<StoredSession | null>(options.signedIn ? SESSION : null),
      pendingSecret,
      dismissPendingSecret: () => pendingSecret.update(() => null),
      sync: options.withSync ? sync : undefined,
      vault: options.withVault ? vault : undefined,
    }),
    root,
  );
  return { host, timers, toasts, operations, frame, config, vaultView, picker, clips };
}

let current: ReturnType<typeof mount> | null = null;
const app = () => {
  if (!current) throw new Error('mount the picker first');
  return current;
};

const driver = {
  mount: (options: MountOptions) => {
    current = mount(options);
  },
  advance: (ms: number) => app().timers.advance(ms),
  calls: (): HostCall[] => app().host.calls.map((call) => ({ ...call })),
  toasts: () => [...app().toasts],
  operations: () => [...app().operations],
  state: (): PickerState => app().picker.state.get(),
  screen: () => app().frame.state.get().screen,
  pickerShown: () => app().picker.pickerShown(),
  setSheetOpen: (sheetOpen: boolean) => patch(app().vaultView, { sheetOpen }),
  setActiveCollection: (id: string | null) => patch(app().config, { activeCollectionId: id }),
  setClips: (clips: Clip[]) => app().clips.apply(() => clips),
};

declare global {
  var fwPicker: typeof driver;
}

globalThis.fwPicker = driver;
