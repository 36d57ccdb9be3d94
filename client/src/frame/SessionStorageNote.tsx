// The account card's note while the session is not stored: the credential store has not answered
// yet (the user stays signed in meanwhile), or it could not be stored (signed in for this run only).
import { useEffect, useState } from 'preact/hooks';
import { onSessionStorageState, sessionStorageState, type SessionStorageState } from '../storage';

const SESSION_NOT_STORED: Record<Exclude<SessionStorageState, 'stored'>, string> = {
  sealing: 'Signed in for now — waiting for the credential store to keep the session',
  'memory-only': 'Signed in for this run only — the session could not be stored',
};

export function SessionStorageNote() {
  const [state, setState] = useState(sessionStorageState);
  useEffect(() => {
    setState(sessionStorageState());
    return onSessionStorageState(setState);
  }, []);
  if (state === 'stored') return null;
  return <div class="fw-account-note">{SESSION_NOT_STORED[state]}</div>;
}
