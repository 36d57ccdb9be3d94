// Sign-in flows: email and browser sign-in, password reset, sign-out and session expiry.
export type { AuthActions } from './types';
