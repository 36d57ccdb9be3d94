// The page frame: title bar, the screen (the picker slot or the settings), footer, overlays, toast.
import { useLayoutEffect } from 'preact/hooks';
import { useStore } from '../state';
import { applyThemeAttribute } from './colorScheme';
import { Footer } from './Footer';
import { SettingsScreen } from './SettingsScreen';
import type { FrameProps } from './slots';
import { TitleBar } from './TitleBar';

export function Frame(props: FrameProps) {
  const { frame, config, host, sync, vault } = props;
  const state = useStore(frame.state);
  const settings = useStore(config);
  const session = useStore(props.session);
  // Before the browser paints, so a dark page never flashes light.
  useLayoutEffect(() => applyThemeAttribute(state.theme), [state.theme]);

  return (
    <div class="fw-app">
      <TitleBar
        state={state}
        frame={frame}
        config={config}
        host={host}
        sync={sync}
        planTier={session?.user.plan_tier ?? null}
        signedIn={session !== null}
        activeCollectionId={settings.activeCollectionId}
      />
      <main class="fw-screen">
        {state.screen === 'settings' ? (
          <SettingsScreen
            frame={frame}
            state={state}
            config={config}
            host={host}
            session={session}
            signInForm={props.signInForm}
            auth={props.auth}
            vault={vault}
            storageLines={props.storageLines}
          />
        ) : (
          props.picker
        )}
      </main>
      <Footer email={session?.user.email ?? null} vault={vault} openSettings={frame.openSettings} />
      {props.overlay}
      <div class="fw-toast-slot" role="status" aria-live="polite">
        {state.toast !== null && <div class="toast-banner">{state.toast}</div>}
      </div>
    </div>
  );
}
