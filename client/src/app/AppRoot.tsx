// The page's component tree: the frame with each area's screens and parts put in its slots.
import { SignInForm } from '../auth';
import { Frame } from '../frame';
import { HistoryCard } from '../history';
import { StorageLines } from '../images';
import { PickerScreen } from '../picker';
import { VaultSheets } from '../vault';
import type { App } from './createApp';

export function AppRoot({ app }: { app: App }) {
  const picker = (
    <PickerScreen
      picker={app.picker}
      clips={app.clips}
      config={app.config}
      frame={app.frame}
      session={app.session}
      pendingSecret={app.pendingSecret}
      dismissPendingSecret={app.capture.dismissPendingSecret}
      sync={app.sync}
      vault={app.vault}
    />
  );
  return (
    <Frame
      frame={app.frame}
      config={app.config}
      session={app.session}
      host={app.deps.host}
      picker={picker}
      sync={app.sync}
      auth={app.auth}
      signInForm={<SignInForm auth={app.auth} />}
      vault={app.vault}
      overlay={<VaultSheets vault={app.vault} />}
      storageLines={<StorageLines stats={app.images.stats} clipsWrite={app.clipsWrite} />}
      historyCard={
        <HistoryCard
          history={app.history}
          clips={app.clips}
          session={app.session}
          withFiles={app.deps.host.isInsideHost()}
        />
      }
    />
  );
}
