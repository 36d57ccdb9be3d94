// The footer: the picker's key hints, the vault's clipboard countdown, and who is signed in.
import { useStore } from '../state';
import type { FrameVault } from './slots';

const HINTS: readonly [string, string][] = [
  ['↑↓', ' Move'],
  ['↵', ' Copy'],
  ['Tab', ' Filter'],
  ['Esc', ' Hide'],
];

export interface FooterProps {
  email: string | null;
  // While the service cannot be reached: how many clips wait to be uploaded.
  offline: { waiting: number } | null;
  vault?: FrameVault;
  openSettings(): void;
}

function offlineText(waiting: number): string {
  if (waiting === 0) return 'Offline';
  return `Offline — ${waiting} ${waiting === 1 ? 'clip' : 'clips'} waiting`;
}

function CountdownBadge({ view }: { view: FrameVault['view'] }) {
  const { countdown } = useStore(view);
  if (countdown === null) return null;
  return <span class="badge pin">Clipboard clears in {countdown}s</span>;
}

export function Footer({ email, offline, vault, openSettings }: FooterProps) {
  return (
    <footer class="footer">
      <div class="footer-hints">
        {HINTS.map(([key, action]) => (
          <span key={key} class="fw-hint">
            <kbd class="kbd">{key}</kbd>
            {action}
          </span>
        ))}
      </div>
      <div class="fw-footer-end">
        {vault && <CountdownBadge view={vault.view} />}
        {email !== null && offline && (
          <span class="fw-footer-offline">{offlineText(offline.waiting)}</span>
        )}
        {email !== null ? (
          <span class={offline ? 'fw-footer-user offline' : 'fw-footer-user'}>● {email}</span>
        ) : (
          <button type="button" class="fw-link-btn" onClick={openSettings}>
            Sign in to sync →
          </button>
        )}
      </div>
    </footer>
  );
}
