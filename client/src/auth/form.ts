// The sign-in form's state, in memory only.
import type { AuthMode } from '../api';

export interface SignInFormState {
  mode: AuthMode;
  email: string;
  password: string;
  emailBusy: boolean;
  browserBusy: boolean;
  // Shown in the danger colour.
  error: string | null;
  // Shown in the success colour.
  message: string | null;
}

export function initialSignInForm(): SignInFormState {
  return {
    mode: 'signin',
    email: '',
    password: '',
    emailBusy: false,
    browserBusy: false,
    error: null,
    message: null,
  };
}
