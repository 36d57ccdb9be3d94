// Texts too long to sync: where the limit lies, that they stay here (never uploaded, still one per
// content), and that their content leaves the list's record for IndexedDB and comes back from it.
import { beforeEach, describe, expect, test } from 'vitest';
import { createApp, type App } from '../app';
import { isTextTooLongToSync, isTooLongToSync, type Clip } from '../records';
import { LOCAL_CLIPS_KEY, LONG_TEXT_PREVIEW, replaceLongTextStore } from '../storage';
import {
  fakeHost,
  textPayload,
  installFreshStores,
  manualTimers,
  memoryLongTexts,
  requestCount,
  signUp,
  type MemoryLongTexts,
  type MemoryStorage,
} from '../test-support';
import { forgetUnlistedLongTexts, LONG_TEXT_LOST, restoreLongTexts, SECRET_SCAN_CHARS } from '.';

const LONG = `${'a long log line that goes on\n'.repeat(560)}`; // 16,240 bytes

let storage: MemoryStorage;
let texts: MemoryLongTexts;
let app: App;

function stored(): Clip[] {
  return JSON.parse(storage.entries.get(LOCAL_CLIPS_KEY) ?? '[]') as Clip[];
}

beforeEach(() => {
  storage = installFreshStores();
  texts = memoryLongTexts();
  replaceLongTextStore(texts);
  app = createApp({ host: fakeHost(), timers: manualTimers() });
});

test.each([
  ['10,000 one-byte characters', 'x'.repeat(10_000), false],
  ['10,001 one-byte characters', 'x'.repeat(10_001), true],
  ['white space around does not count', `  ${'x'.repeat(10_000)}\n\n`, false],
  ['3,333 three-byte characters (9,999 bytes)', '€'.repeat(3_333), false],
  ['3,334 three-byte characters (10,002 bytes)', '€'.repeat(3_334), true],
  ['2,500 four-byte characters (10,000 bytes)', '😀'.repeat(2_500), false],
  ['2,501 four-byte characters', '😀'.repeat(2_501), true],
])('%s: too long to sync %s', (_name, text, tooLong) => {
  expect(isTextTooLongToSync(text)).toBe(tooLong);
});

describe('signed in', () => {
  test('a long copy stays here, labelled, never uploaded by itself or by the queue; a copy again replaces it', async () => {
    const session = await signUp();
    app.session.update(() => session);
    const uploads = await requestCount('/api/clips/sync');
    await app.capture.handleClipboardChanged(textPayload(LONG));
    await app.capture.handleClipboardChanged(textPayload('a short one'));
    await app.capture.uploadPendingLocalClips(session);
    await app.capture.handleClipboardChanged(textPayload(`\n${LONG}`));
    await app.capture.uploadPendingLocalClips(session);
    // The short copy went up by itself; the long one never.
    expect((await requestCount('/api/clips/sync')) - uploads).toBe(1);
    const [top, below] = app.clips.get();
    expect([top!.id.startsWith('local_'), top!.content]).toEqual([true, `\n${LONG}`]);
    expect(below!.content).toBe('a short one');
    expect(app.clips.get()).toHaveLength(2);
    expect([isTooLongToSync(top!), isTooLongToSync(below!)]).toEqual([true, false]);
  });
});

test('the stored list keeps the beginning once IndexedDB holds the text; the next start reads it back', async () => {
  await app.capture.handleClipboardChanged(textPayload(LONG));
  const [record] = stored();
  expect(record!.content.length).toBe(LONG_TEXT_PREVIEW);
  expect(record!.metadata).toMatchObject({ textElsewhere: true });
  expect(texts.texts.get(record!.content_hash)).toBe(LONG);

  const next = createApp({ host: fakeHost(), timers: manualTimers() });
  texts.texts.set('no clip has this', 'forgotten');
  await restoreLongTexts(next.clips);
  expect(next.clips.get()[0]!.content).toBe(LONG);
  expect(next.clips.get()[0]!.metadata?.textElsewhere).toBeUndefined();
  expect([...texts.texts.keys()]).toEqual([record!.content_hash]);
  // Still held by IndexedDB, so the record keeps only the beginning.
  expect(stored()[0]!.content.length).toBe(LONG_TEXT_PREVIEW);
});

test('a text IndexedDB does not hold any more says so, and stays a local-only clip', async () => {
  await app.capture.handleClipboardChanged(textPayload(LONG));
  texts.texts.clear();
  const next = createApp({ host: fakeHost(), timers: manualTimers() });
  await restoreLongTexts(next.clips);
  const [clip] = next.clips.get();
  expect(clip!.content).toBe(LONG.slice(0, LONG_TEXT_PREVIEW) + LONG_TEXT_LOST);
  expect(isTooLongToSync(clip!)).toBe(true);
});

test('a text let go of is held whole in the record when it comes back, until IndexedDB has it again', async () => {
  await app.capture.handleClipboardChanged(textPayload(LONG));
  app.clips.apply(() => []);
  await forgetUnlistedLongTexts(app.clips);
  expect(texts.texts.size).toBe(0);
  // The same text copied again while IndexedDB refuses to keep it.
  texts.put = () => Promise.reject(new Error('quota exceeded'));
  await app.capture.handleClipboardChanged(textPayload(LONG));
  expect(stored().map((clip) => clip.content)).toEqual([LONG]);
});

test('without IndexedDB the record keeps the whole text', async () => {
  replaceLongTextStore(null);
  await app.capture.handleClipboardChanged(textPayload(LONG));
  expect(stored()[0]!.content).toBe(LONG);
});

test('a long text is checked for secrets over its first 256 KiB', async () => {
  const key = `-----BEGIN OPENSSH PRIVATE KEY-----\n${'b3BlbnNzaC1rZXktdjEA'.repeat(4)}\n-----END OPENSSH PRIVATE KEY-----`;
  await app.capture.handleClipboardChanged(textPayload(`${key}\n${LONG}`));
  expect(app.pendingSecret.get()).not.toBeNull();
  expect(app.clips.get()).toEqual([]);
  const far = `${'x'.repeat(SECRET_SCAN_CHARS)}\n${key}`;
  await app.capture.handleClipboardChanged(textPayload(far));
  expect(app.clips.get().map((clip) => clip.content)).toEqual([far]);
});
