// The title bar: logo, brand and plan, collection menu, capture status, and the header buttons.
// The bar and its left group move the window when pressed anywhere but on a control.
import { ExternalLink, Minus, Moon, Pause, Play, RefreshCw, Settings, Sun } from 'lucide-preact';
import type { JSX } from 'preact';
import { Logo } from './Logo';
import type { FrameHost, FrameProps } from './slots';
import type { FrameState } from './frameState';
import { oppositeTheme } from './theme';
import { IconButton, Tip } from './Tip';
import { CollectionMenu } from './CollectionMenu';

const ICON = 16;

export interface TitleBarProps extends Pick<FrameProps, 'frame' | 'config' | 'sync'> {
  state: FrameState;
  host: FrameHost;
  planTier: string | null;
  signedIn: boolean;
  activeCollectionId: string | null;
}

function startDrag(host: FrameHost): JSX.MouseEventHandler<HTMLElement> {
  return (event) => {
    if (event.button !== 0) return;
    const target = event.target as Element | null;
    if (target?.closest('button, a, input, [role="menu"]')) return;
    void host.startWindowDragging().catch(() => undefined);
  };
}

function Brand({ planTier }: { planTier: string | null }) {
  const pro = planTier === 'pro';
  return (
    <div class="brand-stack">
      <span class="brand-name">
        Ferro<span class="brand-accent">wyn</span>
      </span>
      <span class={pro ? 'plan-pill pro' : 'plan-pill free'}>{pro ? 'PRO' : 'FREE'}</span>
    </div>
  );
}

// Paused says so first; otherwise "Offline" while the service cannot be reached, else "Live".
function StatusPill({ state, toggle }: { state: FrameState; toggle: () => void }) {
  const { paused, offline } = state;
  const tip = paused ? 'Resume system clipboard capture' : 'Pause system clipboard capture';
  const look = paused ? ' paused' : offline ? ' offline' : '';
  return (
    <Tip text={tip}>
      <button type="button" class={`status-pill${look}`} onClick={toggle}>
        <span class={`status-dot${look}`} />
        {paused ? 'Paused' : offline ? 'Offline' : 'Live'}
      </button>
    </Tip>
  );
}

export function TitleBar(props: TitleBarProps) {
  const { state, frame, config, sync, host } = props;
  const toggle = () => void frame.toggleCapturePaused();
  const dark = state.theme === 'dark';
  return (
    <header class="titlebar" data-drag-region="" onMouseDown={startDrag(host)}>
      <div class="brand-group" data-drag-region="">
        <Logo />
        <Brand planTier={props.planTier} />
        {state.collections.length > 0 && (
          <CollectionMenu
            collections={state.collections}
            activeCollectionId={props.activeCollectionId}
            choose={(id) => config.change({ activeCollectionId: id })}
          />
        )}
        <StatusPill state={state} toggle={toggle} />
      </div>
      <div class="header-actions">
        <IconButton label={state.paused ? 'Resume capture' : 'Pause capture'} onClick={toggle}>
          {state.paused ? <Play size={ICON} /> : <Pause size={ICON} />}
        </IconButton>
        {sync && props.signedIn && (
          <IconButton
            label="Sync with cloud"
            onClick={() => void sync.syncNow({ withMessages: true })}
          >
            <RefreshCw size={ICON} class={state.syncing ? 'spin' : undefined} />
          </IconButton>
        )}
        <IconButton
          label={dark ? 'Switch to light mode' : 'Switch to dark mode'}
          onClick={() => config.change({ theme: oppositeTheme(state.theme) })}
        >
          {dark ? <Sun size={ICON} /> : <Moon size={ICON} />}
        </IconButton>
        {sync && (
          <IconButton label="Open Web Dashboard" onClick={() => void sync.openDashboard()}>
            <ExternalLink size={ICON} />
          </IconButton>
        )}
        <IconButton
          label="Account & Settings"
          class={state.screen === 'settings' ? 'active' : undefined}
          align="end"
          onClick={frame.toggleSettings}
        >
          <Settings size={ICON} />
        </IconButton>
        {host.isInsideHost() && (
          <IconButton
            label="Hide to tray (Esc)"
            align="end"
            onClick={() => void host.hideWindow().catch(() => undefined)}
          >
            <Minus size={ICON} />
          </IconButton>
        )}
      </div>
    </header>
  );
}
