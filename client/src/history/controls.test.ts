// The history controls on a fake host (its file dialogs answered by the test) and a manual clock,
// with the real stand-in service where the account takes part: an export that carries every clip
// whole, a clear, and an import that brings them back once.
import { beforeEach, describe, expect, test } from 'vitest';
import { fetchClips } from '../api';
import { createApp, type App } from '../app';
import type { HistoryImportAnswer, HistoryRecord } from '../host';
import { storedImageOf } from '../images';
import type { Clip } from '../records';
import { replaceLongTextStore } from '../storage';
import {
  clearFaults,
  fakeHost,
  fakePngDataUrl,
  injectFault,
  installFreshStores,
  manualTimers,
  memoryLongTexts,
  signUp,
  textHash,
  textPayload,
  type FakeHost,
  type ManualTimers,
  type MemoryLongTexts,
} from '../test-support';
import { clip } from '../test-support/clips';
import { RECENTLY_DELETED_MS } from '../capture';

const LONG = 'a long log line that goes on\n'.repeat(560);

let host: FakeHost;
let texts: MemoryLongTexts;
let app: App;
let timers: ManualTimers;

beforeEach(async () => {
  installFreshStores();
  texts = memoryLongTexts();
  replaceLongTextStore(texts);
  host = fakeHost();
  timers = manualTimers();
  app = createApp({ host, timers });
  await clearFaults();
});

const contents = (list: readonly Clip[]) => list.map((entry) => entry.content);
const line = () => app.history.state.get();

// A text, a long text, a pinned text, a picture and a vault item, as capture and the vault leave them.
async function fillHistory(): Promise<void> {
  for (const text of ['first copy', LONG, 'kept on top']) {
    await app.capture.handleClipboardChanged(textPayload(text));
  }
  const { fingerprint } = await host.storeImage(fakePngDataUrl(1600, 900, 'screenshot'));
  await app.capture.handleClipboardChanged({
    kind: 'image',
    content: 'Clipboard Image (1600x900)',
    contentHash: fingerprint,
    imageBase64: null,
    width: 1600,
    height: 900,
    sourceDomain: 'desktop:linux',
    copiedAt: '1767225600000',
  });
  const top = app.clips.get().find((entry) => entry.content === 'kept on top')!;
  app.clips.apply((list) => [
    clip('vault-1', { is_secret: true, content: 'ciphertext', content_hash: 'vault' }),
    ...list.map((entry) => (entry === top ? { ...entry, is_pinned: true } : entry)),
  ]);
}

// What the host answers for a file it wrote: each picture stored again, the texts fingerprinted.
function readBack(records: readonly HistoryRecord[]): HistoryImportAnswer {
  const clips = records.map(({ imageFingerprint, ...record }) => {
    if (!imageFingerprint) return { ...record, content_hash: textHash(String(record.content)) };
    const { width, height } = host.images.get(imageFingerprint)!;
    const storedImage = { fingerprint: imageFingerprint, width, height };
    return { ...record, content_hash: imageFingerprint, storedImage };
  });
  return { path: '/home/user/history.json', clips, skipped: 0, problems: [] };
}

describe('on this device', () => {
  test('export, clear, import: every clip comes back whole, once; the vault item never leaves the vault', async () => {
    await fillHistory();
    const before = app.clips.get().filter((entry) => !entry.is_secret);

    await app.history.exportHistory();
    const records = host.exportedHistory!;
    expect(records.map((record) => record.content)).toEqual(contents(before));
    expect(records.find((record) => record.imageFingerprint)?.imageFingerprint).toBe(
      storedImageOf(before.find((entry) => entry.clip_type === 'image')!),
    );
    expect(line()).toEqual({
      busy: null,
      failed: false,
      line: 'Exported 4 clips to /home/user/Documents/ferrowyn-history.json; a Secret Vault item stays in your vault only',
    });

    await app.history.clearHistory({ includePinned: false });
    expect(contents(app.clips.get())).toEqual(['ciphertext', 'kept on top']);
    expect(line().line).toBe('Cleared 3 clips');
    await app.history.clearHistory({ includePinned: true });
    expect(contents(app.clips.get())).toEqual(['ciphertext']);
    expect(texts.texts.size).toBe(0);

    host.historyToImport = readBack(records);
    await app.history.importHistory();
    expect(line().line).toBe('Imported 4 clips');
    const restored = app.clips.get();
    expect(new Set(contents(restored))).toEqual(new Set(['ciphertext', ...contents(before)]));
    expect(restored.filter((entry) => entry.is_pinned).map((entry) => entry.content)).toEqual([
      'kept on top',
    ]);
    expect(restored.find((entry) => entry.clip_type === 'image')?.metadata).toMatchObject({
      width: 1600,
      height: 900,
    });
    // The long text went back to where long texts are kept.
    expect([...texts.texts.values()]).toEqual([LONG]);

    await app.history.importHistory();
    expect(app.clips.get()).toBe(restored);
    expect(line().line).toBe("Nothing new: the file's 4 clips are in the history already");
  });

  test('a cancelled dialog says nothing; a host failure is said as the host gave it', async () => {
    await app.capture.handleClipboardChanged(textPayload('one'));
    await app.history.importHistory();
    expect(line()).toEqual({ busy: null, line: null, failed: false });
    expect(app.frame.state.get().toast).toBeNull();

    host.failures.set('export_history', 'Could not write the file: No space left on device');
    await app.history.exportHistory();
    expect(line()).toMatchObject({
      failed: true,
      line: 'Could not write the file: No space left on device',
    });
    expect(app.frame.state.get().toast).toBe('Could not write the file: No space left on device');
  });

  test('records the host left out and records the page cannot use are counted with the first reason', async () => {
    host.historyToImport = {
      path: '/home/user/history.json',
      clips: [
        { content: 'fine', content_hash: textHash('fine'), clip_type: 'text' },
        { content: 7 },
      ],
      skipped: 2,
      problems: ['clip 3: its image is missing'],
    };
    await app.history.importHistory();
    expect(line().line).toBe(
      'Imported 1 clip; 3 clips could not be read (clip 3: its image is missing)',
    );
  });
});

describe('signed in', () => {
  async function uploadedHistory(): Promise<readonly Clip[]> {
    const session = await signUp();
    app.session.update(() => session);
    for (const text of ['alpha', 'beta', 'gamma']) {
      await app.capture.handleClipboardChanged(textPayload(text));
    }
    await app.capture.uploadPendingLocalClips(session);
    const uploaded = app.clips.get();
    expect(uploaded.every((entry) => !entry.id.startsWith('local_'))).toBe(true);
    return uploaded;
  }

  test('a clear deletes the clips in the account too, and the next sync brings none back', async () => {
    await uploadedHistory();
    await app.history.clearHistory({ includePinned: false });
    expect(line().line).toBe('Cleared 3 clips here and in your account');
    expect(await fetchClips(app.session.get()!)).toEqual([]);
    await app.sync.syncNow({ withMessages: false });
    expect(app.clips.get()).toEqual([]);
  });

  test('a clip the service did not delete is said, and comes back with the next sync', async () => {
    const [kept] = await uploadedHistory();
    await injectFault({ method: 'DELETE', path: `/api/clips/${kept!.id}`, status: 503, count: 1 });
    await app.history.clearHistory({ includePinned: false });
    expect(line()).toMatchObject({
      failed: true,
      line: 'Cleared 3 clips here; 1 could not be deleted in your account (service unreachable) and comes back with the next sync',
    });
    // Once a deletion's echo can no longer arrive.
    await timers.advance(RECENTLY_DELETED_MS);
    await app.sync.syncNow({ withMessages: false });
    expect(contents(app.clips.get())).toEqual([kept!.content]);
  });
});
