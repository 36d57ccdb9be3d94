// The sign-in flows: email and browser sign-in, adopting a session, password reset, sign-out and
// what happens when the service ends the session.
import { authenticate, exchangeSigninCode, setSessionExpiredHandler, type AuthMode } from '../api';
import type { FrameArea } from '../frame';
import type { HostPort, OAuthBrowserFailure, OAuthCallbackPayload } from '../host';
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
import { callbackKind, nonEmptyText, sessionFromCallback } from './callback';
import { initialSignInForm, type SignInFormState } from './form';
import { makeStateNonce, type RandomSource } from './nonce';
import { codeChallenge, makeCodeVerifier } from './pkce';
import type { AuthActions } from '../contracts';
import { desktopAuthUrl, originOf, passwordResetUrl, sameService } from './urls';

export const BROWSER_SIGN_IN_MS = 180_000;
export const SYNC_AFTER_SIGN_IN_MS = 80;

const BROWSER_WAIT_MESSAGE =
  'Complete Google Sign-In in your browser — Ferrowyn will connect automatically.';
const BROWSER_TIMED_OUT = 'Google Sign-In timed out. Click "Continue with Google" to try again.';
const SESSION_EXPIRED = 'Cloud session expired — sign in again to sync to Dashboard';
const OPEN_FAILED_PREFIX = 'Failed to open the browser: ';

// The host's reason, without the prefix its command errors carry.
function browserNotOpened(reason: string): string {
  const detail = reason.startsWith(OPEN_FAILED_PREFIX)
    ? reason.slice(OPEN_FAILED_PREFIX.length)
    : reason;
  return detail
    ? `Could not open your browser for Google Sign-In: ${detail}.`
    : 'Could not open your browser for Google Sign-In.';
}

// Names both services by their origins (a payload's text only when it is no address at all).
function foreignService(theirs: string, ours: string): string {
  const shown = (url: string) => {
    try {
      return originOf(url);
    } catch {
      return url.slice(0, 80);
    }
  };
  return `Google Sign-In refused: the sign-in came from ${shown(theirs)}, not from ${shown(ours)}, the service this app uses.`;
}

// One browser sign-in: the nonce the listener checks, the verifier that redeems the page's code
// (it never leaves this closure), the listener's port and the page's address once known.
interface BrowserAttempt {
  nonce: string;
  verifier: string;
  port: number | null;
  url: string | null;
  redeeming: boolean;
}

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
  // Gives up the waiting browser sign-in: its listener closes and nothing it brings is taken.
  cancelBrowserSignIn(): void;
  handleOAuthCallback(payload: OAuthCallbackPayload): Promise<void>;
  handleBrowserFailure(failure: OAuthBrowserFailure): void;
  openPasswordReset(): Promise<void>;
  // The session-expired handler.
  endExpiredSession(): Promise<void>;
  // Subscribes to the sign-in callback and the browser's failure and installs the expiry handler;
  // the answer ends them.
  start(): Promise<Dispose>;
}

export function createAuth(context: AuthContext, options: AuthOptions = {}): AuthArea {
  const { frame, session } = context;
  const { host, timers } = context.deps;
  const form = createStore(initialSignInForm());
  const timeout = timerSlot(timers);
  const laterSync = timerSlot(timers);
  let attempt: BrowserAttempt | null = null;

  function adopt(adopted: StoredSession, toast: string): void {
    context.config.change({ serverUrl: adopted.serverUrl });
    session.update(() => adopted);
    patch(frame.state, { sessionExpired: false });
    patch(form, { password: '' });
    frame.openPicker();
    frame.showToast(toast);
    laterSync.start(SYNC_AFTER_SIGN_IN_MS, () => void options.syncNow?.({ withMessages: false }));
  }

  function stopListener(port: number | null): void {
    if (port !== null) void host.stopDesktopOAuthListener(port).catch(() => undefined);
  }

  function endBrowserWait(fields: Partial<SignInFormState>): void {
    stopListener(attempt?.port ?? null);
    attempt = null;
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
    const current: BrowserAttempt = {
      nonce: makeStateNonce(options.random),
      verifier: makeCodeVerifier(options.random),
      port: null,
      url: null,
      redeeming: false,
    };
    attempt = current;
    const live = () => attempt === current;
    let url: string;
    try {
      const origin = originOf(context.config.get().serverUrl);
      const challenge = await codeChallenge(current.verifier);
      current.port = await host.startDesktopOAuthListener(current.nonce, origin);
      // Cancelled while the listener started: it has no one to wait for.
      if (!live()) return stopListener(current.port);
      url = desktopAuthUrl(origin, current.port, current.nonce, challenge);
      current.url = url;
    } catch (failure: unknown) {
      if (live())
        endBrowserWait({ error: failureMessage(failure) || 'Could not start Google Sign-In.' });
      return;
    }
    try {
      await host.openDesktopOAuthPage(url);
    } catch (failure: unknown) {
      if (live()) endBrowserWait({ error: browserNotOpened(failureMessage(failure)) });
      return;
    }
    if (!live()) return;
    patch(form, { message: BROWSER_WAIT_MESSAGE });
    timeout.start(BROWSER_SIGN_IN_MS, () => {
      if (live()) endBrowserWait({ message: null, error: BROWSER_TIMED_OUT });
    });
  }

  function cancelBrowserSignIn(): void {
    if (attempt) endBrowserWait({ message: null, error: null });
  }

  // An opener that failed after it started: the page it was to open never showed.
  function handleBrowserFailure(failure: OAuthBrowserFailure): void {
    if (!attempt || attempt.redeeming || attempt.url !== failure.url) return;
    endBrowserWait({ message: null, error: browserNotOpened(failure.error) });
  }

  async function handleOAuthCallback(payload: OAuthCallbackPayload): Promise<void> {
    const pending = attempt;
    const kind = callbackKind(payload, pending?.nonce ?? null);
    if (!kind || pending?.redeeming) return;
    // Whatever the payload names, the session is only ever taken from, and asked of, the
    // configured service.
    const configured = context.config.get().serverUrl;
    if (nonEmptyText(payload.serverUrl) && !sameService(payload.serverUrl, configured)) {
      endBrowserWait({ message: null, error: foreignService(payload.serverUrl, configured) });
      return;
    }
    let adopted: StoredSession;
    if (kind === 'code' && pending) {
      pending.redeeming = true;
      timeout.cancel();
      const outcome = await exchangeSigninCode(configured, String(payload.code), pending.verifier);
      if (attempt !== pending) return;
      if (!('session' in outcome)) {
        const reason = 'error' in outcome ? outcome.error : outcome.message;
        endBrowserWait({ message: null, error: `Google Sign-In failed: ${reason}` });
        return;
      }
      adopted = outcome.session;
    } else {
      adopted = sessionFromCallback(payload, configured);
    }
    endBrowserWait({});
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
    // The form comes back to sign in again, not in the mode the account was made with.
    patch(form, { mode: 'signin' });
    frame.showToast('Signed out (local capture still active)');
  }

  async function endExpiredSession(): Promise<void> {
    // A refresh that fails after the user signed out has no session left to end.
    if (!session.get()) return;
    await saveStoredSession(null);
    session.update(() => null);
    patch(frame.state, { sessionExpired: true });
    patch(form, { mode: 'signin' });
    frame.showToast(SESSION_EXPIRED);
  }

  return {
    form,
    setMode: (mode) => patch(form, { mode }),
    setEmail: (email) => patch(form, { email }),
    setPassword: (password) => patch(form, { password }),
    submitEmailAuth,
    startBrowserSignIn,
    cancelBrowserSignIn,
    handleOAuthCallback,
    handleBrowserFailure,
    openPasswordReset,
    signOut,
    endExpiredSession,
    async start() {
      setSessionExpiredHandler(() => void endExpiredSession());
      const unlisten = await host.onDesktopOAuthCallback((payload) => {
        void handleOAuthCallback(payload);
      });
      const unlistenFailure = await host.onDesktopOAuthBrowserFailed(handleBrowserFailure);
      return () => {
        unlisten();
        unlistenFailure();
        setSessionExpiredHandler(null);
        timeout.cancel();
        laterSync.cancel();
      };
    },
  };
}
