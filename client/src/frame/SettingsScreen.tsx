// The settings screen: heading, the account card, and the behaviour and appearance settings.
import { Lock, LogOut } from 'lucide-preact';
import type { ComponentChildren } from 'preact';
import type { AuthActions } from '../contracts';
import { useStore } from '../state';
import type { ClientConfig, ConfigStore, StoredSession } from '../storage';
import { ExcludedAppsRow } from './ExcludedAppsRow';
import { toggleLaunchAtLogin } from './launchAtLogin';
import { platformLine, platformNotes } from './platform-line';
import type { FrameHost, FrameVault } from './slots';
import type { FrameState } from './frameState';
import type { FrameArea } from './store';
import { SessionStorageNote } from './SessionStorageNote';
import { Switch } from './Switch';

const THEMES = ['system', 'light', 'dark'] as const;

export interface SettingsScreenProps {
  frame: FrameArea;
  state: FrameState;
  config: ConfigStore;
  host: FrameHost;
  session: StoredSession | null;
  signInForm?: ComponentChildren;
  auth?: AuthActions;
  vault?: FrameVault;
  storageLines?: ComponentChildren;
  historyCard?: ComponentChildren;
}

function AccountCard({ session, auth }: { session: StoredSession; auth?: AuthActions }) {
  return (
    <div class="fw-card-group fw-account">
      <div class="fw-account-text">
        <div class="fw-account-email">{session.user.email}</div>
        <div class="fw-account-plan">
          Plan:{' '}
          <span class="fw-plan-tier">{String(session.user.plan_tier ?? '').toUpperCase()}</span> ·
          Cloud Sync Active
        </div>
        <SessionStorageNote />
      </div>
      {auth && (
        <button type="button" class="fw-btn" onClick={() => void auth.signOut()}>
          <LogOut size={14} aria-hidden="true" />
          Sign out
        </button>
      )}
    </div>
  );
}

function VaultRow({ vault }: { vault: FrameVault }) {
  const { unlocked } = useStore(vault.view);
  if (!unlocked) return null;
  return (
    <div class="fw-setting-row">
      <span class="fw-success-text">Secret Vault unlocked in memory</span>
      <button type="button" class="fw-btn" onClick={() => vault.lockVault({ silent: false })}>
        <Lock size={14} aria-hidden="true" />
        Lock Vault
      </button>
    </div>
  );
}

function BehaviorCard({ frame, state, config, host, vault, storageLines }: SettingsScreenProps) {
  const settings: ClientConfig = useStore(config);
  const flipDetection = () => {
    const on = !settings.autoDetectApiKeys;
    config.change({ autoDetectApiKeys: on });
    frame.showToast(on ? 'API key vault detection ON' : 'API key vault detection OFF');
  };
  return (
    <div class="fw-card-group">
      <h3 class="fw-card-title">Behavior & Appearance</h3>
      <Switch
        label="Hide picker to tray after copying (Enter)"
        on={settings.hideOnCopy}
        flip={() => config.change({ hideOnCopy: !settings.hideOnCopy })}
      />
      <Switch
        label="Hide when another window is focused"
        on={settings.hideOnBlur}
        flip={() => config.change({ hideOnBlur: !settings.hideOnBlur })}
      />
      <Switch
        label="Paste into the active app after copying (Enter)"
        on={settings.pasteAfterCopy}
        flip={() => config.change({ pasteAfterCopy: !settings.pasteAfterCopy })}
      />
      <Switch
        label="Detect API Keys → Secret Vault"
        detail="Prompt E2EE vault for 35+ key formats (npm, Stripe, Cloudflare, OpenAI…)"
        on={settings.autoDetectApiKeys}
        flip={flipDetection}
      />
      <Switch
        label="Pause OS clipboard capture"
        on={state.paused}
        flip={() => void frame.toggleCapturePaused()}
      />
      {host.isInsideHost() && (
        <>
          <Switch
            label="Keep the clipboard when the app that copied closes"
            on={settings.keepClipboardOnClose}
            flip={() => config.change({ keepClipboardOnClose: !settings.keepClipboardOnClose })}
          />
          <ExcludedAppsRow config={config} />
        </>
      )}
      {host.isInsideHost() && (
        <Switch
          label="Start Ferrowyn Desktop when you log in"
          on={settings.launchAtLogin}
          flip={() => void toggleLaunchAtLogin(config, host, frame.showToast)}
        />
      )}
      <Switch
        label="Compact rows"
        detail="One line per clip, so that more clips fit in the list"
        on={settings.compactRows}
        flip={() => config.change({ compactRows: !settings.compactRows })}
      />
      <div class="fw-setting-row">
        <span class="fw-setting-label">Theme</span>
        <div class="fw-theme-tabs">
          {THEMES.map((theme) => (
            <button
              type="button"
              key={theme}
              class={settings.theme === theme ? 'tab-btn active' : 'tab-btn'}
              onClick={() => config.change({ theme })}
            >
              {theme}
            </button>
          ))}
        </div>
      </div>
      {vault && <VaultRow vault={vault} />}
      {state.platform && (
        <div class="fw-platform-line">
          {platformLine(state.platform)}
          {platformNotes(state.platform).map((note) => (
            <div class="fw-platform-note" key={note}>
              {note}
            </div>
          ))}
        </div>
      )}
      {storageLines}
    </div>
  );
}

export function SettingsScreen(props: SettingsScreenProps) {
  const { session, signInForm, auth, frame } = props;
  return (
    <section class="auth-panel">
      <div class="fw-settings-head">
        <div>
          <h2 class="fw-settings-title">Account & Desktop Sync</h2>
          <p class="fw-settings-line">
            Sync clips copied from Terminal, VS Code, Slack, and every native app.
          </p>
        </div>
        <button type="button" class="fw-btn" onClick={frame.openPicker}>
          Back to Clips
        </button>
      </div>
      {session ? <AccountCard session={session} auth={auth} /> : signInForm}
      <BehaviorCard {...props} />
      {props.historyCard}
    </section>
  );
}
