// Live changes through the real realtime client against the stand-in service: what another
// device does reaches this list, the secret mask, the recently-deleted sets, restarts and tokens.
import { afterEach, beforeEach, describe, expect, test } from 'vitest';
import { refreshSession } from '../api';
import { RECENTLY_DELETED_MS } from '../capture';
import type { Clip } from '../records';
import { loadStoredSession, type StoredSession } from '../storage';
import { serviceUrl, signUp, TEST_PASSWORD, waitFor } from '../test-support';
import { authenticate, callApi } from '../../../service/tests-js/service-process';
import { clip } from './clip.fixture';
import {
  clipFetches,
  dropRealtimeSockets,
  syncFixture,
  uploadItem,
  type SyncFixture,
} from './syncApp.fixture';
import { SECRET_MASK } from '.';

let fixture: SyncFixture;
let stop: () => void;
// The same account signed in on another device, talking to the service directly.
let otherDevice: string;

async function otherSession(email: string): Promise<string> {
  return (await authenticate(serviceUrl(), 'signin', email, TEST_PASSWORD)).access_token;
}

async function fromOtherDevice(
  method: string,
  path: string,
  body?: unknown,
): Promise<Record<string, unknown>> {
  const answer = await callApi(serviceUrl(), method, path, body, otherDevice);
  if (answer.status >= 400) throw new Error(`${method} ${path}: ${answer.status}`);
  return answer.json;
}

async function syncedFromOtherDevice(content: string, hash?: string): Promise<Clip> {
  const item = { ...uploadItem(content), ...(hash ? { content_hash: hash } : {}) };
  const answer = await fromOtherDevice('POST', '/api/clips/sync', { items: [item] });
  return (answer.clips as Clip[])[0]!;
}

const list = () => fixture.app.clips.get();
const find = (id: string) => list().find((clip) => clip.id === id);

// Changes arrive in order on one socket: once this marker is in, everything before it was handled.
async function afterMarker(): Promise<void> {
  const marker = await syncedFromOtherDevice(`marker ${Math.random()}`);
  await waitFor('the marker clip', () => find(marker.id));
  fixture.app.clips.apply((clips) => clips.filter((clip) => clip.id !== marker.id));
}

beforeEach(async () => {
  fixture = await syncFixture();
  otherDevice = await otherSession(fixture.session!.user.email);
  stop = fixture.sync.start();
  await fixture.idle();
  await waitFor('the channel to be live', () => fixture.sync.live());
});

afterEach(() => stop());

describe('changes from another device', () => {
  test('insert, pin, update of a clip not here, trash and delete', async () => {
    const inserted = await syncedFromOtherDevice('from the laptop');
    await waitFor('the insert', () => find(inserted.id));
    expect(list()[0]?.content).toBe('from the laptop');

    const path = `/api/clips/${inserted.id}`;
    await fromOtherDevice('PATCH', path, { is_pinned: true });
    await waitFor('the pin', () => find(inserted.id)?.is_pinned);

    fixture.app.clips.apply((clips) => clips.filter((clip) => clip.id !== inserted.id));
    await fromOtherDevice('PATCH', path, { is_pinned: false });
    await waitFor('the update to add it back', () => find(inserted.id));
    expect(list()[0]?.id).toBe(inserted.id);

    await fromOtherDevice('DELETE', path);
    await waitFor('the trash to remove it', () => !find(inserted.id));

    fixture.app.clips.apply((clips) => [inserted, ...clips]);
    await fromOtherDevice('DELETE', path);
    await waitFor('the delete to remove it', () => !find(inserted.id));
  });

  test('an insert with a local clip’s content hash replaces the local clip', async () => {
    const hash = 'f'.repeat(64);
    const local = clip(`local_${Date.now()}_abcde`, { content: 'copied here', content_hash: hash });
    fixture.app.clips.apply((clips) => [local, ...clips]);
    const stored = await syncedFromOtherDevice('copied here', hash);
    await waitFor('the service copy', () => find(stored.id));
    expect(find(local.id)).toBeUndefined();
  });

  test('a secret arrives masked; the next full sync brings its ciphertext', async () => {
    const ciphertext = `enc:v2:${'0a'.repeat(12)}:${'b1'.repeat(24)}`;
    const answer = await fromOtherDevice('POST', '/api/clips', {
      content: ciphertext,
      is_secret: true,
      is_pinned: true,
      secret_label: 'GitHub token',
      source_domain: null,
      clip_type: 'text',
      metadata: { secretKind: 'token' },
    });
    const secret = answer.clip as Clip;
    await waitFor('the secret', () => find(secret.id));
    expect(find(secret.id)).toMatchObject({ content: SECRET_MASK, secret_label: 'GitHub token' });
    await fixture.sync.syncNow({ withMessages: false });
    expect(find(secret.id)?.content).toBe(ciphertext);
  });

  test('a clip trashed here and synced again elsewhere within 15 s stays away, later it is back', async () => {
    const trashed = await syncedFromOtherDevice('trash me');
    await waitFor('the insert', () => find(trashed.id));
    await fixture.sync.trashClip(find(trashed.id)!);
    expect(fixture.app.frame.state.get().toast).toBe('Moved clip to Trash');
    await syncedFromOtherDevice('trash me', trashed.content_hash);
    await afterMarker();
    expect(find(trashed.id)).toBeUndefined();

    await fixture.timers.advance(RECENTLY_DELETED_MS);
    await syncedFromOtherDevice('trash me', trashed.content_hash);
    await waitFor('the clip to come back', () => find(trashed.id));
  });
});

describe('the subscription', () => {
  test('every join runs a silent full sync: a clip synced elsewhere while the socket was down arrives with the rejoin', async () => {
    const before = await clipFetches();
    dropRealtimeSockets();
    await waitFor('the channel to drop', () => !fixture.sync.live());
    const missed = await syncedFromOtherDevice('while the socket was down');
    await waitFor('the rejoin', () => fixture.sync.live(), 10_000);
    await waitFor('the missed clip', () => find(missed.id));
    expect((await clipFetches()) - before).toBe(1);
    expect(fixture.app.frame.state.get().toast).toBeNull();
  });

  test('a refreshed token keeps the channel; a token the service refuses closes it', async () => {
    const session = fixture.app.session.get()!;
    const renewed = (await refreshSession(session)).session!;
    fixture.app.session.update(() => renewed);
    const inserted = await syncedFromOtherDevice('after the refresh');
    await waitFor('the insert', () => find(inserted.id));
    expect(fixture.sync.live()).toBe(true);

    fixture.app.session.update((current) => current && { ...current, accessToken: 'refused' });
    await waitFor('the channel to close', () => !fixture.sync.live());
  });

  test('sign-out ends it; another account gets a channel of its own', async () => {
    fixture.app.session.update(() => null);
    expect(fixture.sync.live()).toBe(false);
    const ignored = await syncedFromOtherDevice('while signed out');

    const other: StoredSession = await signUp();
    expect(await loadStoredSession()).toEqual(other);
    fixture.app.session.update(() => other);
    await waitFor('the new channel to be live', () => fixture.sync.live());
    otherDevice = await otherSession(other.user.email);
    const mine = await syncedFromOtherDevice('for the new account');
    await waitFor('the new account’s insert', () => find(mine.id));
    expect(find(ignored.id)).toBeUndefined();
  });
});
