// The capture pipeline with an injected clock, signed out and against the real stand-in service:
// the list it leaves, what it holds back, what it uploads and how it takes the answers.
import { beforeEach, describe, expect, test } from 'vitest';
import { fetchClips, setClipPinned, syncClips } from '../api';
import { createApp, type App } from '../app';
import type { Clip } from '../records';
import { LOCAL_CLIPS_KEY, saveStoredSession, type StoredSession } from '../storage';
import {
  fakeHost,
  injectFault,
  installFreshStores,
  manualTimers,
  requestCount,
  serviceUrl,
  signUp,
  startHttpFixture,
  textHash,
  textPayload,
  type FakeHost,
  type ManualTimers,
  type MemoryStorage,
} from '../test-support';
import { BROWSER_SOURCE_WAIT_MS, PENDING_SECRET_MS, removeById, UPLOAD_BATCH } from '.';

const GITHUB_TOKEN = `ghp_${'aB3dE6gH9jK2mN5pQ8sT1vW4yZ7cF0hJ3kL6'}`;
const PRIVATE_KEY = `-----BEGIN OPENSSH PRIVATE KEY-----\n${'b3BlbnNzaC1rZXktdjEA'.repeat(4)}\n-----END OPENSSH PRIVATE KEY-----`;
const DATABASE_URL = 'postgres://orders:Xk2v9Lq7Rt@db.internal:5432/orders';

let storage: MemoryStorage;
let host: FakeHost;
let timers: ManualTimers;
let app: App;
let toasts: string[];

function storedClips(): Clip[] {
  return JSON.parse(storage.entries.get(LOCAL_CLIPS_KEY) ?? '[]') as Clip[];
}

function signIn(session: StoredSession): void {
  app.session.update(() => session);
}

beforeEach(() => {
  storage = installFreshStores();
  host = fakeHost();
  timers = manualTimers();
  app = createApp({ host, timers });
  toasts = [];
  app.frame.state.subscribe((state) => {
    if (state.toast !== null && state.toast !== toasts.at(-1)) toasts.push(state.toast);
  });
});

describe('signed out', () => {
  test('A, B, A leaves one clip of A on top with a new id and new times, persisted', async () => {
    await app.capture.handleClipboardChanged(textPayload('first copied text'));
    const firstA = app.clips.get()[0]!;
    await timers.advance(5000);
    await app.capture.handleClipboardChanged(textPayload('second copied text'));
    await timers.advance(5000);
    await app.capture.handleClipboardChanged(textPayload('  first copied text\n'));

    const list = app.clips.get();
    expect(list.map((clip) => clip.content)).toEqual([
      '  first copied text\n',
      'second copied text',
    ]);
    const [again] = list;
    expect(again!.id).not.toBe(firstA.id);
    expect(again!.id).toMatch(new RegExp(`^local_${timers.now()}_[0-9a-z]{5}$`));
    expect(again!.created_at).toBe(new Date(timers.now()).toISOString());
    expect(again!.created_at).not.toBe(firstA.created_at);
    expect(again).toMatchObject({ user_id: 'local', is_pinned: false, tags: ['desktop'] });
    expect(storedClips()).toEqual(list);
  });

  test('the clip records its type, metadata and the active collection at the moment of capture', async () => {
    app.config.change({ activeCollectionId: 'col-1' });
    await app.capture.handleClipboardChanged(textPayload(' https://example.com/a?b=1 '));
    app.config.change({ activeCollectionId: null });
    await app.capture.handleClipboardChanged(textPayload('git commit -m "x"'));
    await app.capture.handleClipboardChanged({
      ...textPayload('Clipboard Image (640x480)'),
      kind: 'image',
      contentHash: 'c'.repeat(64),
      width: 640,
      height: 480,
    });
    await app.capture.handleClipboardChanged(textPayload(' \n\t '));

    const [image, code, link] = app.clips.get();
    expect(link).toMatchObject({
      clip_type: 'link',
      collection_id: 'col-1',
      metadata: { href: 'https://example.com/a?b=1', sourceUrl: 'https://example.com/a?b=1' },
    });
    expect(code).toMatchObject({ clip_type: 'code', collection_id: null, metadata: null });
    // The host keeps the image under the payload's fingerprint: the clip refers to it.
    expect(image!.clip_type).toBe('image');
    expect(image!.metadata).toEqual({
      imageFingerprint: 'c'.repeat(64),
      width: 640,
      height: 480,
      mimeType: 'image/png',
    });
    expect(app.clips.get()).toHaveLength(3);
    expect(storedClips()[0]!.metadata).toEqual(image!.metadata);
  });

  test.each([
    ['an API key, detection on', GITHUB_TOKEN, true, 'GitHub Token'],
    ['a private key, detection on', PRIVATE_KEY, true, 'Private Key'],
    ['a private key, detection off', PRIVATE_KEY, false, 'Private Key'],
    ['a database URL with a password', DATABASE_URL, true, 'Database URL with Password'],
  ])(
    '%s is held back: nothing listed or stored, the window left where it is',
    async (_name, secret, detect, label) => {
      app.config.change({ autoDetectApiKeys: detect });
      app.frame.openSettings();
      const before = storage.entries.get(LOCAL_CLIPS_KEY);
      await app.capture.handleClipboardChanged(textPayload(`  ${secret}  `, 'app:terminal'));

      expect(app.clips.get()).toEqual([]);
      expect(storage.entries.get(LOCAL_CLIPS_KEY)).toBe(before);
      expect(app.pendingSecret.get()).toMatchObject({
        plaintext: secret,
        label,
        sourceDomain: 'app:terminal',
      });
      expect(app.frame.state.get().screen).toBe('settings');
      expect(host.commandNames()).not.toContain('show_window');
      expect(toasts).toEqual([`Blocked ${label} from plaintext sync — click Save to Secret Vault`]);
    },
  );

  test.each([GITHUB_TOKEN, DATABASE_URL])(
    'with detection off %s is an ordinary clip',
    async (text) => {
      app.config.change({ autoDetectApiKeys: false });
      await app.capture.handleClipboardChanged(textPayload(text));
      expect(app.pendingSecret.get()).toBeNull();
      expect(app.clips.get().map((clip) => clip.content)).toEqual([text]);
    },
  );

  test('the pending secret goes 180 s after the last detection; a dismissal ends its timer', async () => {
    await app.capture.handleClipboardChanged(textPayload(GITHUB_TOKEN));
    await timers.advance(PENDING_SECRET_MS - 1000);
    await app.capture.handleClipboardChanged(textPayload(PRIVATE_KEY));
    await timers.advance(1000);
    expect(app.pendingSecret.get()?.label).toBe('Private Key');
    await timers.advance(PENDING_SECRET_MS - 1000);
    expect(app.pendingSecret.get()).toBeNull();

    await app.capture.handleClipboardChanged(textPayload(GITHUB_TOKEN));
    app.capture.dismissPendingSecret();
    expect(app.pendingSecret.get()).toBeNull();
    expect(timers.pending).toBe(1); // only the toast's timer is left
  });

  test('a pending secret that expires unsaved is said once by the picker, at once when the window is shown; a dismissed one is not', async () => {
    await app.capture.handleClipboardChanged(textPayload(GITHUB_TOKEN));
    app.capture.dismissPendingSecret();
    await timers.advance(PENDING_SECRET_MS);
    expect(app.picker.state.get().expiredSecret).toBeNull();
    // Expired while the window was hidden: said the next time the picker comes up.
    await app.capture.handleClipboardChanged(textPayload(GITHUB_TOKEN));
    await timers.advance(PENDING_SECRET_MS);
    await host.idle();
    expect(app.picker.state.get().expiredSecret).toBe('GitHub Token');
    app.picker.pickerShown();
    expect(app.picker.state.get().expiredSecret).toBe('GitHub Token');
    app.picker.pickerShown();
    expect(app.picker.state.get().expiredSecret).toBeNull();
    // Expired in view: that was the once.
    host.windowVisible = true;
    await app.capture.handleClipboardChanged(textPayload(PRIVATE_KEY));
    await timers.advance(PENDING_SECRET_MS);
    await host.idle();
    expect(app.picker.state.get().expiredSecret).toBe('Private Key');
    app.picker.pickerShown();
    expect(app.picker.state.get().expiredSecret).toBeNull();
  });
});

describe('signed in, against the service', () => {
  let session: StoredSession;

  beforeEach(async () => {
    session = await signUp();
    signIn(session);
  });

  async function serviceHashes(): Promise<string[]> {
    return (await fetchClips(session)).map((clip) => clip.content_hash);
  }

  test('a pinned service clip copied again gives a local clip that keeps the pin, then the answer', async () => {
    const text = 'pinned on the service already';
    const seeded = await syncClips(session, [
      {
        content: text,
        content_hash: textHash(text),
        source_domain: null,
        copied_at: '2026-01-01T00:00:00.000Z',
        clip_type: 'text',
        metadata: null,
        collection_id: null,
        tags: ['desktop'],
      },
    ]);
    if (!seeded.ok) throw new Error(seeded.error);
    const serviceClip = seeded.clips[0]!;
    expect(await setClipPinned(session, serviceClip.id, true)).toBe(true);
    app.clips.apply(() => [{ ...serviceClip, is_pinned: true }]);

    // A browser source waits 900 ms before its upload: the local clip stands meanwhile.
    const uploads = await requestCount('/api/clips/sync');
    const capturing = app.capture.handleClipboardChanged(textPayload(text, 'App:Google Chrome'));
    await timers.advance(BROWSER_SOURCE_WAIT_MS - 1);
    expect(timers.pending).toBe(1);
    expect(await requestCount('/api/clips/sync')).toBe(uploads);
    expect(app.clips.get()).toHaveLength(1);
    expect(app.clips.get()[0]).toMatchObject({ is_pinned: true, user_id: session.user.id });
    expect(app.clips.get()[0]!.id).toMatch(/^local_/);
    await timers.advance(1);
    expect(timers.pending).toBe(0);
    await capturing;
    expect(await requestCount('/api/clips/sync')).toBe(uploads + 1);
    expect(app.clips.get().map((clip) => [clip.id, clip.is_pinned])).toEqual([
      [serviceClip.id, true],
    ]);
    expect(storedClips().map((clip) => clip.id)).toEqual([serviceClip.id]);
  });

  // The terminal copy uploads without any time passing: "desktop:" and other sources never wait.
  test('overlapping captures while one waits for its upload keep both', async () => {
    const slow = app.capture.handleClipboardChanged(
      textPayload('copied in a browser', 'app:chromium'),
    );
    await app.capture.handleClipboardChanged(textPayload('copied in a terminal'));
    expect(app.clips.get().map((clip) => [clip.content, clip.id.startsWith('local_')])).toEqual([
      ['copied in a terminal', false],
      ['copied in a browser', true],
    ]);
    await timers.advance(BROWSER_SOURCE_WAIT_MS);
    await slow;
    const list = app.clips.get();
    expect(list.map((clip) => clip.content)).toEqual([
      'copied in a terminal',
      'copied in a browser',
    ]);
    expect(list.every((clip) => !clip.id.startsWith('local_'))).toBe(true);
    expect(storedClips()).toEqual(list);
  });

  test('a clip trashed while uploading is deleted on the service and stays away', async () => {
    const text = 'trash me while I upload';
    const capturing = app.capture.handleClipboardChanged(textPayload(text, 'app:brave'));
    const local = app.clips.get()[0]!;
    app.recentlyDeleted.add(local);
    app.clips.apply((list) => removeById(list, local.id));
    await timers.advance(BROWSER_SOURCE_WAIT_MS);
    await capturing;
    expect(app.clips.get()).toEqual([]);
    expect(await serviceHashes()).not.toContain(textHash(text));
  });

  test('45 clips captured signed out go up in one round, 20, 20 and 5 a request', async () => {
    app.session.update(() => null);
    for (let i = 0; i < 45; i += 1) {
      await app.capture.handleClipboardChanged(textPayload(`offline copy number ${i}`));
    }
    signIn(session);
    const uploads = await requestCount('/api/clips/sync');
    await app.capture.uploadPendingLocalClips(session);
    expect(app.clips.get().filter((clip) => clip.id.startsWith('local_'))).toEqual([]);
    expect((await requestCount('/api/clips/sync')) - uploads).toBe(Math.ceil(45 / UPLOAD_BATCH));
    expect(app.clips.get().map((clip) => clip.content)).toEqual(
      Array.from({ length: 45 }, (_, i) => `offline copy number ${44 - i}`),
    );
    expect(await serviceHashes()).toHaveLength(45);
  });

  test('the queue reads the recently-deleted sets when its answer arrives', async () => {
    app.session.update(() => null);
    for (const text of ['queued one', 'queued two', 'queued three']) {
      await app.capture.handleClipboardChanged(textPayload(text));
    }
    signIn(session);
    const uploading = app.capture.uploadPendingLocalClips(session);
    const trashed = app.clips.get()[1]!;
    app.recentlyDeleted.add(trashed);
    await uploading;
    expect(app.clips.get().map((clip) => [clip.content, clip.id.startsWith('local_')])).toEqual([
      ['queued three', false],
      ['queued one', false],
    ]);
  });
});

describe('upload failures keep the clip local', () => {
  async function closedPortUrl(): Promise<string> {
    const fixture = await startHttpFixture({});
    await fixture.close();
    return fixture.url;
  }

  test.each([
    ['no answer (status 0)', 'closed', 'Saved locally (fetch failed)'],
    ['an error status', 'fault', 'Saved locally (Injected fault (500))'],
    ['401, left to the session-expired handling', 'unauthorised', null],
  ] as const)('%s', async (_name, kind, toast) => {
    const user = { id: 'u1', email: 'f@example.test', plan_tier: 'free', max_history_items: 200 };
    const unstored: StoredSession = {
      serverUrl: kind === 'closed' ? await closedPortUrl() : serviceUrl(),
      accessToken: 'not-a-token',
      refreshToken: '',
      user,
    };
    if (kind === 'fault') {
      signIn(await signUp());
      await injectFault({ method: 'POST', path: '/api/clips/sync', status: 500, count: 1 });
    } else {
      signIn(unstored);
    }
    await app.capture.handleClipboardChanged(textPayload(`kept local after ${kind}`));
    expect(toasts).toEqual(toast === null ? [] : [toast]);
    expect(app.clips.get()[0]!.id).toMatch(/^local_/);
    expect(storedClips()).toHaveLength(1);
  });

  test('while the service stays unreachable the frame says so once, with the clips waiting; an answer ends it', async () => {
    // Requests take the stored session: it goes offline (and back) there too.
    const online = await signUp();
    const offline = { ...online, serverUrl: await closedPortUrl() };
    const goTo = async (next: StoredSession) => {
      await saveStoredSession(next);
      signIn(next);
    };
    await goTo(offline);
    await app.capture.handleClipboardChanged(textPayload('first copy while offline'));
    await app.capture.handleClipboardChanged(textPayload('second copy while offline'));
    expect(toasts).toEqual(['Saved locally (fetch failed)']);
    expect(app.frame.state.get().offline).toEqual({ waiting: 2 });
    app.clips.apply((list) => removeById(list, list[0]!.id));
    expect(app.frame.state.get().offline).toEqual({ waiting: 1 });

    await goTo(online);
    await app.capture.handleClipboardChanged(textPayload('copy once it is back'));
    expect(app.frame.state.get().offline).toBeNull();
    await goTo(offline);
    await app.capture.handleClipboardChanged(textPayload('offline again'));
    expect(toasts.at(-1)).toBe('Saved locally (fetch failed)');
    app.session.update(() => null);
    expect(app.frame.state.get().offline).toBeNull();
  });
});
