// Two quick copies while signed in, with every order in which their uploads reach the service,
// their answers and live echoes reach the page, and a full sync's fetch is answered: each order
// leaves both copies on the list as the service's clips, newest first, and on the service.
import { afterEach, expect, test } from 'vitest';
import { fetchClips } from '../api';
import { createApp } from '../app';
import type { ClipboardPayload } from '../host';
import type { Clip } from '../records';
import {
  fakeHost,
  textPayload,
  gateFetch,
  installFreshStores,
  manualTimers,
  signUp,
  waitFor,
  type FetchGate,
  type HeldRequest,
} from '../test-support';
import { applyRealtimeChange } from '.';

type Step =
  | 'store1' // copy 1's upload reaches the service
  | 'answer1' // its answer reaches the page
  | 'echo1' // the service's live insert of it reaches the page
  | 'copy2' // the second copy is captured; its upload is sent
  | 'store2'
  | 'answer2'
  | 'echo2'
  | 'sync' // a full sync starts
  | 'syncStore' // the requests the sync has sent so far reach the service
  | 'syncDone'; // the sync's answers reach the page, one request after another, until it ends

let gate: FetchGate | null = null;
afterEach(() => gate?.restore());

// Each order is the steps in the order they happen.
test.each<[string, string]>([
  [
    'answer and echo of the first, then the second',
    'store1 answer1 echo1 copy2 store2 answer2 echo2',
  ],
  ['echoes before answers', 'store1 echo1 answer1 copy2 store2 echo2 answer2'],
  ['the second copied while the first uploads', 'copy2 store1 store2 answer2 echo1 answer1 echo2'],
  [
    'a fetch read before the second is stored, answered after it is listed',
    'store1 answer1 echo1 sync syncStore copy2 store2 answer2 echo2 syncDone',
  ],
  [
    'a fetch read before the second is stored, answered before its upload',
    'store1 answer1 echo1 sync syncStore copy2 syncDone store2 answer2 echo2',
  ],
  [
    'a sync sends the second too, ahead of its own upload',
    'store1 answer1 echo1 copy2 sync syncStore store2 answer2 syncDone echo2',
  ],
  [
    'the echo of the second beats a stale fetch and its own answer',
    'store1 answer1 sync syncStore echo1 copy2 store2 echo2 syncDone answer2',
  ],
  [
    'a sync between the first upload and its answer',
    'store1 sync syncStore syncDone answer1 echo1 copy2 store2 answer2 echo2',
  ],
])('%s', async (_name, order) => {
  const steps = order.split(' ') as Step[];
  installFreshStores();
  const session = await signUp();
  gate = gateFetch();
  const app = createApp({ host: fakeHost(), timers: manualTimers() });
  app.session.update(() => session);
  // Random letters, not digits: a long digit run can pass the card number check and be held back.
  const tag = () => Math.random().toString(36).slice(2).replace(/\d/g, 'x');
  const [first, second] = [textPayload(`first ${tag()}`), textPayload(`second ${tag()}`)];
  const uploadOf = (payload: ClipboardPayload) => (request: HeldRequest) =>
    request.method === 'POST' && request.body.includes(payload.contentHash);
  const own = new Set<HeldRequest>();
  const stored = new Map<string, Clip>();
  const captures = [app.capture.handleClipboardChanged(first)];
  const uploads: HeldRequest[] = [await gate.next(uploadOf(first))];
  own.add(uploads[0]!);
  let sync: Promise<void> | null = null;
  const syncRequests = () => gate!.held.filter((request) => !own.has(request));
  const store = async (at: number, payload: ClipboardPayload) => {
    const answer = (await uploads[at]!.process()) as { clips: Clip[] };
    stored.set(payload.contentHash, answer.clips[0]!);
  };
  const echo = (payload: ClipboardPayload) => {
    const row = stored.get(payload.contentHash)!;
    app.clips.apply((list) =>
      applyRealtimeChange(list, { eventType: 'INSERT', new: row }, app.recentlyDeleted.holds),
    );
  };
  const answered = (payload: ClipboardPayload) =>
    waitFor('the answer taken', () =>
      app.clips
        .get()
        .some((c) => c.content_hash === payload.contentHash && !c.id.startsWith('local_')),
    );

  for (const step of steps) {
    if (step === 'store1') await store(0, first);
    if (step === 'answer1') await uploads[0]!.deliver().then(() => answered(first));
    if (step === 'echo1') echo(first);
    if (step === 'copy2') {
      captures.push(app.capture.handleClipboardChanged(second));
      uploads.push(await gate.next(uploadOf(second)));
      own.add(uploads[1]!);
    }
    if (step === 'store2') await store(1, second);
    if (step === 'answer2') await uploads[1]!.deliver().then(() => answered(second));
    if (step === 'echo2') echo(second);
    if (step === 'sync') {
      sync = app.sync.syncNow({ withMessages: false });
      await waitFor('the sync’s first request', () => syncRequests().length > 0);
    }
    if (step === 'syncStore') await Promise.all(syncRequests().map((request) => request.process()));
    if (step === 'syncDone') {
      while (app.frame.state.get().syncing) {
        const [next] = syncRequests();
        if (next) await next.deliver();
        else await new Promise((resolve) => setTimeout(resolve, 2));
      }
      await sync;
    }
  }
  await Promise.all(captures);

  const expected = [stored.get(second.contentHash)!.id, stored.get(first.contentHash)!.id];
  expect(app.clips.get().map((clip) => clip.id)).toEqual(expected);
  gate.restore();
  expect((await fetchClips(session)).map((clip) => clip.id)).toEqual(expected);
  await app.sync.syncNow({ withMessages: false });
  expect(app.clips.get().map((clip) => clip.id)).toEqual(expected);
});
