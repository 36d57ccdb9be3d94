// Sign-in flows: email and browser sign-in, password reset, sign-out and session expiry.
export { BROWSER_SIGN_IN_MS, createAuth, SYNC_AFTER_SIGN_IN_MS, type AuthArea } from './createAuth';
export { SignInForm } from './SignInForm';
