// The page frame for now: shows which host it runs in and whether capture is live or paused.
import { useStore } from '../state';
import { platformLine } from './platform-line';
import type { FrameArea } from './store';

export function Frame({ frame }: { frame: FrameArea }) {
  const { platform, paused } = useStore(frame.state);
  return (
    <main class="fw-app">
      <header class="fw-titlebar">
        <span class="fw-brand">Ferrowyn</span>
        <span class={paused ? 'status-pill paused' : 'status-pill'}>
          <span class={paused ? 'status-dot paused' : 'status-dot'} />
          {paused ? 'Paused' : 'Live'}
        </span>
      </header>
      {platform && <p class="fw-platform-line">{platformLine(platform)}</p>}
    </main>
  );
}
