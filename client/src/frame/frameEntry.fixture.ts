// Test page entry: the frame on a fake host with manual timers; the test chooses which slots and
// operations it gets, and the fakes record every operation called.
import { h, render } from 'preact';
import { createApp, type App } from '../app';
import type { Collection } from '../records';
import { createStore, patch } from '../state';
import type { ClientConfig } from '../storage';
import { fakeHost } from '../test-support/fakeHost';
import { manualTimers } from '../test-support/manualTimers';
import type { VaultView } from '../contracts';
import { Frame } from '.';
import './base.css';
import './frame.css';

export interface MountOptions {
  collections?: Collection[];
  activeCollectionId?: string | null;
  signedIn?: boolean;
  // Which areas' operations the frame receives.
  areas?: ('sync' | 'vault' | 'auth')[];
  screen?: 'picker' | 'settings';
}

declare global {
  var fwFrame: {
    mount(options: MountOptions): void;
    calls: string[];
    config(): ClientConfig;
    setSyncing(syncing: boolean): void;
    setVault(fields: Partial<VaultView>): void;
  };
}

const calls: string[] = [];
const vaultView = createStore<VaultView>({
  unlocked: false,
  busy: false,
  countdown: null,
  sheetOpen: false,
});
let app: App | null = null;

function mount(options: MountOptions): void {
  const host = fakeHost();
  app = createApp({ host, timers: manualTimers(), systemPrefersDark: () => false });
  app.config.change({ activeCollectionId: options.activeCollectionId ?? null });
  patch(app.frame.state, {
    collections: options.collections ?? [],
    screen: options.screen ?? 'picker',
  });
  if (options.signedIn) {
    const user = {
      id: 'u1',
      email: 'someone@example.test',
      plan_tier: 'pro',
      max_history_items: 1,
    };
    app.session.update(() => ({
      serverUrl: 'https://x.test',
      accessToken: 'a',
      refreshToken: '',
      user,
    }));
  }
  const areas = new Set(options.areas ?? []);
  const record = (name: string) => async (argument?: unknown) => {
    calls.push(argument === undefined ? name : `${name} ${JSON.stringify(argument)}`);
  };
  const sync = { syncNow: record('syncNow'), openDashboard: record('openDashboard') };
  const vault = { view: vaultView, lockVault: (given: unknown) => void record('lockVault')(given) };
  render(
    h(Frame, {
      frame: app.frame,
      config: app.config,
      session: app.session,
      host,
      picker: h('p', { class: 'fixture-picker' }, 'picker screen'),
      signInForm: h('form', { class: 'fixture-sign-in' }, 'sign-in form'),
      sync: areas.has('sync') ? sync : undefined,
      vault: areas.has('vault') ? vault : undefined,
      auth: areas.has('auth') ? { signOut: record('signOut') } : undefined,
    }),
    document.getElementById('root')!,
  );
}

globalThis.fwFrame = {
  mount,
  calls,
  config: () => app!.config.get(),
  setSyncing: (syncing) => patch(app!.frame.state, { syncing }),
  setVault: (fields) => patch(vaultView, fields),
};
