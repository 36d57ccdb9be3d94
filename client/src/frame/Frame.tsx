// The page frame: title bar, the screen (the picker slot or the settings), footer, overlays, toast.
import { useEffect, useLayoutEffect } from 'preact/hooks';
import { useStore } from '../state';
import { applyThemeAttribute } from './colorScheme';
import { Footer } from './Footer';
import { SettingsScreen } from './SettingsScreen';
import type { FrameProps } from './slots';
import { TitleBar } from './TitleBar';
import { Toast } from './Toast';

export function Frame(props: FrameProps) {
  const { frame, config, host, sync, vault } = props;
  const state = useStore(frame.state);
  const settings = useStore(config);
  const session = useStore(props.session);
  // Before the browser paints, so a dark page never flashes light.
  useLayoutEffect(() => applyThemeAttribute(state.theme), [state.theme]);
  // Escape on the settings screen goes back to the clips; the collection menu and the vault's
  // sheets take their own Escape first and stop it.
  useEffect(() => {
    if (state.screen !== 'settings') return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.isComposing || event.defaultPrevented) return;
      event.preventDefault();
      frame.openPicker();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [state.screen, frame]);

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
            historyCard={props.historyCard}
          />
        ) : (
          props.picker
        )}
      </main>
      <Footer
        screen={state.screen}
        email={session?.user.email ?? null}
        offline={session ? state.offline : null}
        vault={vault}
        openSettings={frame.openSettings}
      />
      {props.overlay}
      <Toast text={state.toast} action={state.toastAction} />
    </div>
  );
}
