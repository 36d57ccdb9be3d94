// The page's component tree: the frame with each area's screens and parts put in its slots.
import { Frame } from '../frame';
import type { App } from './createApp';

export function AppRoot({ app }: { app: App }) {
  return <Frame frame={app.frame} config={app.config} session={app.session} host={app.deps.host} />;
}
