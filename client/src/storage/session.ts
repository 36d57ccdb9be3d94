// The signed-in session: read and written whole, its two tokens sealed under the session key.
import { isRecord, keyValueStore, readJson, type KeyValueStore } from './backend';
import { SESSION_KEY } from './keys';
import { DEFAULT_SERVER_URL, mentionsLocalhost } from './serverUrl';
import { sessionKey } from './sessionKey';
import { isSealed, openToken, sealToken } from './tokenSeal';

// The account as the service sends it (snake_case).
export interface SessionUser {
  id: string;
  email: string;
  plan_tier: string;
  max_history_items: number;
}

export interface StoredSession {
  serverUrl: string;
  accessToken: string;
  // May be empty: a browser sign-in can deliver none.
  refreshToken: string;
  // Whole seconds since the Unix epoch; without it the token is never refreshed ahead of time.
  expiresAt?: number;
  user: SessionUser;
}

const TOKEN_FIELDS = ['accessToken', 'refreshToken'] as const;

// Where the session last given to saveStoredSession is: written, still being sealed (the key
// comes from the credential store, which may take its time or never answer), or held in memory
// only because it could not be written.
export type SessionStorageState = 'stored' | 'sealing' | 'memory-only';

// The session last given to saveStoredSession while storage does not hold it (yet), for the store
// it was meant for: reads answer it at once instead of waiting for the seal.
let unsettled: {
  store: KeyValueStore;
  session: StoredSession | null;
  state: SessionStorageState;
} | null = null;
const stateListeners = new Set<(state: SessionStorageState) => void>();
// Writes are numbered; one whose seal ends after a later write landed is dropped, so a slow seal
// never puts back an older session (or one signed out of meanwhile).
let issued = 0;
let landed = 0;
const writing = new Set<Promise<boolean>>();

function tell(state: SessionStorageState): void {
  for (const listener of [...stateListeners]) listener(state);
}

export function sessionStorageState(): SessionStorageState {
  return unsettled && unsettled.store === keyValueStore() ? unsettled.state : 'stored';
}

// Tells `listener` each time the state changes; the answer ends it.
export function onSessionStorageState(listener: (state: SessionStorageState) => void): () => void {
  stateListeners.add(listener);
  return () => stateListeners.delete(listener);
}

// The record with both tokens sealed; rejects without a key.
async function sealed(session: StoredSession): Promise<string> {
  const { key } = await sessionKey();
  const record: Record<string, unknown> = { ...session };
  for (const field of TOKEN_FIELDS) record[field] = await sealToken(key, field, session[field]);
  return JSON.stringify(record);
}

// Answers whether the record was written. Without a key (or with storage full) the session is not
// kept in the clear: an older record is removed so it cannot stand in for this one.
async function writeSession(session: StoredSession | null, turn: number): Promise<boolean> {
  const store = keyValueStore();
  const text = session ? await sealed(session).catch(() => null) : null;
  if (turn < landed) return false;
  landed = turn;
  try {
    if (text === null) store.removeItem(SESSION_KEY);
    else store.setItem(SESSION_KEY, text);
    return session === null || text !== null;
  } catch {
    store.removeItem(SESSION_KEY);
    return false;
  }
}

async function readSession(): Promise<StoredSession | null> {
  const stored = readJson(SESSION_KEY);
  if (!isRecord(stored)) return null;
  const session: Record<string, unknown> = { ...stored };
  if (TOKEN_FIELDS.some((field) => isSealed(stored[field]))) {
    try {
      const { key } = await sessionKey();
      for (const field of TOKEN_FIELDS) {
        const value = stored[field];
        if (isSealed(value)) session[field] = await openToken(key, field, value);
      }
    } catch {
      // A record that does not open (the key was lost or replaced) reads as signed out.
      return null;
    }
  }
  // The record's fields are not tested; a readable record of an earlier version is taken as it is.
  const result = session as unknown as StoredSession;
  if (typeof result.serverUrl === 'string' && mentionsLocalhost(result.serverUrl)) {
    result.serverUrl = DEFAULT_SERVER_URL;
    await saveStoredSession(result);
  }
  return result;
}

// Resolves once every write asked for so far has ended (written or not).
export async function sessionWritesDone(): Promise<void> {
  await Promise.all([...writing]);
}

// Answers the stored session, or null when there is none or it cannot be read. A session given to
// saveStoredSession that is still being sealed, or could not be written, is answered at once.
export function loadStoredSession(): Promise<StoredSession | null> {
  if (unsettled && unsettled.store === keyValueStore()) return Promise.resolve(unsettled.session);
  return readSession();
}

// Writes the session with sealed tokens, or removes the key when given null. Answers false when
// the session could not be stored; nothing is then left in storage under the key, and for this
// run the session stays in memory (loadStoredSession answers it). Callers need not wait: from the
// call on, loadStoredSession answers this session.
export function saveStoredSession(session: StoredSession | null): Promise<boolean> {
  const mine = { store: keyValueStore(), session, state: 'sealing' as SessionStorageState };
  unsettled = mine;
  tell('sealing');
  issued += 1;
  const write = writeSession(session, issued).then((written) => {
    writing.delete(write);
    if (unsettled === mine) {
      if (written) unsettled = null;
      else mine.state = 'memory-only';
      tell(written ? 'stored' : 'memory-only');
    }
    return written;
  });
  writing.add(write);
  return write;
}
