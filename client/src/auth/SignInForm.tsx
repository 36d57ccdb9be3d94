// The sign-in form of the settings' account card while signed out: Google, then email and password.
import { LoaderCircle } from 'lucide-preact';
import type { JSX } from 'preact';
import { useStore } from '../state';
import type { AuthArea } from './createAuth';
import type { AuthMode } from '../api';
import { GoogleMark } from './GoogleMark';

const MODES: { mode: AuthMode; label: string }[] = [
  { mode: 'signin', label: 'Sign In' },
  { mode: 'signup', label: 'Create Account' },
];

function submitLabel(mode: AuthMode, busy: boolean): string {
  if (busy) return 'Connecting...';
  return mode === 'signin' ? 'Sign In & Sync' : 'Create Account & Sync';
}

export function SignInForm({ auth }: { auth: AuthArea }) {
  const form = useStore(auth.form);
  const anyBusy = form.emailBusy || form.browserBusy;
  const submit = (event: JSX.TargetedSubmitEvent<HTMLFormElement>) => {
    event.preventDefault();
    void auth.submitEmailAuth();
  };
  return (
    <form class="fw-card-group fw-signin" onSubmit={submit}>
      <div class="fw-google-row">
        <button
          type="button"
          class="btn-secondary fw-google-btn"
          disabled={anyBusy}
          onClick={() => void auth.startBrowserSignIn()}
        >
          {form.browserBusy ? <LoaderCircle class="spin" size={18} aria-hidden /> : <GoogleMark />}
          <span>{form.browserBusy ? 'Waiting for Google Sign-In...' : 'Continue with Google'}</span>
        </button>
        {form.browserBusy && (
          <button
            type="button"
            class="btn-secondary fw-google-cancel"
            onClick={() => auth.cancelBrowserSignIn()}
          >
            Cancel
          </button>
        )}
      </div>
      <div class="fw-divider">
        <span>or continue with email</span>
      </div>
      <div class="fw-signin-tabs">
        {MODES.map(({ mode, label }) => (
          <button
            key={mode}
            type="button"
            class={form.mode === mode ? 'tab-btn active' : 'tab-btn'}
            aria-pressed={form.mode === mode}
            onClick={() => auth.setMode(mode)}
          >
            {label}
          </button>
        ))}
      </div>
      <label class="field-label" for="fw-signin-email">
        Email
      </label>
      <input
        id="fw-signin-email"
        class="text-input"
        type="email"
        required
        autoComplete="email"
        placeholder="you@company.com"
        value={form.email}
        onInput={(event) => auth.setEmail(event.currentTarget.value)}
      />
      <div class="fw-signin-password-row">
        <label class="field-label" for="fw-signin-password">
          Password
        </label>
        {form.mode === 'signin' && (
          <button type="button" class="fw-link-btn" onClick={() => void auth.openPasswordReset()}>
            Forgot password?
          </button>
        )}
      </div>
      <input
        id="fw-signin-password"
        class="text-input"
        type="password"
        required
        minLength={6}
        autoComplete={form.mode === 'signin' ? 'current-password' : 'new-password'}
        placeholder="••••••••"
        value={form.password}
        onInput={(event) => auth.setPassword(event.currentTarget.value)}
      />
      {form.error && (
        <p class="fw-signin-error" role="alert">
          {form.error}
        </p>
      )}
      {form.message && (
        <p class="fw-signin-message" role="status">
          {form.message}
        </p>
      )}
      <button type="submit" class="btn-primary" disabled={form.emailBusy}>
        {submitLabel(form.mode, form.emailBusy)}
      </button>
    </form>
  );
}
