// What the sign-in area offers the screens besides its own form.
export interface AuthActions {
  // Ends the session on this device (the vault locks, the clips stay).
  signOut(): Promise<void>;
}
