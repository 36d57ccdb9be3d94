// The footer: the key hints of the screen shown, the vault's clipboard countdown, and who is
// signed in.
import { useStore } from '../state';
import type { Screen } from './frameState';
import type { FrameVault } from './slots';

const HINTS: Record<Screen, readonly [string, string][]> = {
  picker: [
    ['↑↓', ' Move'],
    ['↵', ' Copy'],
    ['Space', ' View'],
    ['Tab', ' Filter'],
    ['Ctrl+P', ' Pin'],
    ['Del', ' Trash'],
    ['Esc', ' Hide'],
  ],
  settings: [['Esc', ' Back to clips']],
};

export interface FooterProps {
  screen: Screen;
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

export function Footer({ screen, email, offline, vault, openSettings }: FooterProps) {
  return (
    <footer class="footer">
      <div class="footer-hints">
        {HINTS[screen].map(([key, action]) => (
          <span key={key} class="fw-hint">
            <kbd class="kbd">{key}</kbd>
            {action}
          </span>
        ))}
      </div>
      <div class={email === null ? 'fw-footer-end fw-signed-out' : 'fw-footer-end'}>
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
