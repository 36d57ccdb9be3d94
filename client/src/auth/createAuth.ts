// The sign-in flows: email and browser sign-in, adopting a session, password reset, sign-out and
// what happens when the service ends the session.
import { authenticate, setSessionExpiredHandler, type AuthMode } from '../api';
import type { FrameArea } from '../frame';
import type { HostPort, OAuthCallbackPayload } from '../host';
import {
  createStore,
  failureMessage,
  patch,
  timerSlot,
  type Dispose,
  type Store,
  type Timers,
} from '../state';
import { saveStoredSession, type ConfigStore, type StoredSession } from '../storage';
import { acceptsCallback, sessionFromCallback } from './callback';
import { initialSignInForm, type SignInFormState } from './form';
import { makeStateNonce, type RandomSource } from './nonce';
import type { AuthActions } from '../contracts';
import { desktopAuthUrl, originOf, passwordResetUrl } from './urls';

export const BROWSER_SIGN_IN_MS = 180_000;
export const SYNC_AFTER_SIGN_IN_MS = 80;

const BROWSER_WAIT_MESSAGE =
  'Complete Google Sign-In in your browser — Ferrowyn will connect automatically.';
const BROWSER_TIMED_OUT = 'Google Sign-In timed out. Click "Continue with Google" to try again.';
const SESSION_EXPIRED = 'Cloud session expired — sign in again to sync to Dashboard';

export interface AuthContext {
  deps: { host: HostPort; timers: Timers };
  config: ConfigStore;
  session: Store<StoredSession | null>;
  frame: FrameArea;
}

export interface AuthOptions {
  // Starts the silent full sync after a sign-in.
  syncNow?: (options: { withMessages: boolean }) => Promise<void>;
  // Sign-out's part of the vault: lock without a toast and forget the key information.
  lockVaultForSignOut?: () => void;
  // Where the email form signs in before the built-in service (the tests' stand-in service).
  emailServerUrl?: string;
  random?: RandomSource;
}

export interface AuthArea extends AuthActions {
  form: Store<SignInFormState>;
  setMode(mode: AuthMode): void;
  setEmail(email: string): void;
  setPassword(password: string): void;
  submitEmailAuth(): Promise<void>;
  startBrowserSignIn(): Promise<void>;
  handleOAuthCallback(payload: OAuthCallbackPayload): Promise<void>;
  openPasswordReset(): Promise<void>;
  // The session-expired handler.
  endExpiredSession(): Promise<void>;
  // Subscribes to the sign-in callback and installs the expiry handler; the answer ends both.
  start(): Promise<Dispose>;
}

export function createAuth(context: AuthContext, options: AuthOptions = {}): AuthArea {
  const { frame, session } = context;
  const { host, timers } = context.deps;
  const form = createStore(initialSignInForm());
  const timeout = timerSlot(timers);
  const laterSync = timerSlot(timers);
  let pendingNonce: string | null = null;

  function adopt(adopted: StoredSession, toast: string): void {
    context.config.change({ serverUrl: adopted.serverUrl });
    session.update(() => adopted);
    patch(frame.state, { sessionExpired: false });
    patch(form, { password: '' });
    frame.openPicker();
    frame.showToast(toast);
    laterSync.start(SYNC_AFTER_SIGN_IN_MS, () => void options.syncNow?.({ withMessages: false }));
  }

  function endBrowserWait(fields: Partial<SignInFormState>): void {
    pendingNonce = null;
    timeout.cancel();
    patch(form, { browserBusy: false, ...fields });
  }

  async function submitEmailAuth(): Promise<void> {
    const { mode, email, password } = form.get();
    patch(form, { error: null, message: null, emailBusy: true });
    try {
      const outcome = await authenticate(mode, email, password, options.emailServerUrl);
      if ('error' in outcome) patch(form, { error: outcome.error });
      else if ('message' in outcome) patch(form, { message: outcome.message });
      else adopt(outcome.session, `Signed in as ${outcome.session.user?.email ?? email.trim()}`);
    } finally {
      patch(form, { emailBusy: false });
    }
  }

  async function startBrowserSignIn(): Promise<void> {
    patch(form, { error: null, message: null, browserBusy: true });
    const nonce = makeStateNonce(options.random);
    pendingNonce = nonce;
    try {
      const origin = originOf(context.config.get().serverUrl);
      const port = await host.startDesktopOAuthListener(nonce, origin);
      if (pendingNonce !== nonce) return;
      await host.openExternalUrl(desktopAuthUrl(origin, port, nonce));
      if (pendingNonce !== nonce) return;
      patch(form, { message: BROWSER_WAIT_MESSAGE });
      timeout.start(BROWSER_SIGN_IN_MS, () => {
        if (pendingNonce === nonce) endBrowserWait({ message: null, error: BROWSER_TIMED_OUT });
      });
    } catch (failure: unknown) {
      if (pendingNonce !== nonce) return;
      endBrowserWait({ error: failureMessage(failure) || 'Could not start Google Sign-In.' });
    }
  }

  async function handleOAuthCallback(payload: OAuthCallbackPayload): Promise<void> {
    if (!acceptsCallback(payload, pendingNonce)) return;
    endBrowserWait({});
    const adopted = sessionFromCallback(payload, context.config.get().serverUrl);
    void saveStoredSession(adopted);
    adopt(adopted, `Signed in with Google as ${adopted.user.email}`);
    patch(form, { error: null, message: null });
  }

  async function openPasswordReset(): Promise<void> {
    const url = passwordResetUrl(context.config.get().serverUrl, form.get().email);
    await host.openExternalUrl(url).catch((failure: unknown) => {
      frame.showToast(failureMessage(failure) || 'Could not open the password reset page');
    });
  }

  async function signOut(): Promise<void> {
    options.lockVaultForSignOut?.();
    laterSync.cancel();
    await saveStoredSession(null);
    session.update(() => null);
    patch(frame.state, { collections: [] });
    frame.showToast('Signed out (local capture still active)');
  }

  async function endExpiredSession(): Promise<void> {
    // A refresh that fails after the user signed out has no session left to end.
    if (!session.get()) return;
    await saveStoredSession(null);
    session.update(() => null);
    patch(frame.state, { sessionExpired: true });
    frame.showToast(SESSION_EXPIRED);
  }

  return {
    form,
    setMode: (mode) => patch(form, { mode }),
    setEmail: (email) => patch(form, { email }),
    setPassword: (password) => patch(form, { password }),
    submitEmailAuth,
    startBrowserSignIn,
    handleOAuthCallback,
    openPasswordReset,
    signOut,
    endExpiredSession,
    async start() {
      setSessionExpiredHandler(() => void endExpiredSession());
      const unlisten = await host.onDesktopOAuthCallback((payload) => {
        void handleOAuthCallback(payload);
      });
      return () => {
        unlisten();
        setSessionExpiredHandler(null);
        timeout.cancel();
        laterSync.cancel();
      };
    },
  };
}
