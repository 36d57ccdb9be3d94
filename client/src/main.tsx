// Page entry: builds the app from the real host and clock, starts it, and mounts it into #root.
import { render } from 'preact';
import { AppRoot, createApp, startApp } from './app';
import { hostPort } from './host';
import { systemTimers } from './state';
import './frame/base.css';
import './frame/frame.css';
import './picker/picker.css';
import './picker/rows.css';
import './auth/signin.css';

const app = createApp({ host: hostPort, timers: systemTimers() });
const root = document.getElementById('root');
if (root) render(<AppRoot app={app} />, root);
const stopping = startApp(app);
window.addEventListener('pagehide', () => {
  void stopping.then((stop) => stop());
});
