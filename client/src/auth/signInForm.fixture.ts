// Test page entry: the sign-in form over the real sign-in flows, a fake host and a manual clock;
// the email form signs in at the service named in the page's "service" query parameter.
import { h, render } from 'preact';
import { createApp, type App } from '../app';
import { fakeHost, type FakeHost } from '../test-support/fakeHost';
import { manualTimers, type ManualTimers } from '../test-support/manualTimers';
import { createAuth, SignInForm, type AuthArea } from '.';

declare global {
  var fwForm: { app: App; auth: AuthArea; host: FakeHost; timers: ManualTimers };
}

const host = fakeHost();
const timers = manualTimers();
const app = createApp({ host, timers });
const service = new URLSearchParams(location.search).get('service') ?? undefined;
const auth = createAuth(app, { emailServerUrl: service });
document.documentElement.dataset.theme =
  new URLSearchParams(location.search).get('theme') ?? 'light';
const root = document.createElement('div');
root.id = 'root';
document.body.append(root);
render(h(SignInForm, { auth }), root);
globalThis.fwForm = { app, auth, host, timers };
