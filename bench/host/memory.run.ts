// Memory of the whole process tree in the real app, printed and never failing: the app idle,
// shown and hidden once with no clips (what painting the window costs by itself), then after 200 text copies and 5 screenshots with the picker shown, and once it has been hidden
// long enough for the page's memory to be released. Total PSS moves with other programs that map
// the same libraries, so the anonymous part (the heaps) is printed beside it. FW_BENCH_IDLE_MS
// changes the idle time.
import { test } from 'vitest';
import {
  anonPssMiB,
  delay,
  desktopSession,
  invoke,
  makeScreenshot,
  storedClips,
  totalPssMiB,
  waitFor,
  xclipCopy,
} from '../../e2e/harness';

const idleMs = Number(process.env.FW_BENCH_IDLE_MS ?? 10_000);
const TEXTS = 200;
const IMAGES = 5;
// The host collects the page's garbage 2 s after the window hides; a little more for the
// renderer to give the pages back.
const RELEASED_AFTER_MS = 5_000;
const ctx = desktopSession({ display: { tray: false }, startApp: false });

interface Memory {
  pss: number;
  anon: number;
}

function memoryOf(pid: number): Memory {
  return { pss: totalPssMiB(pid), anon: anonPssMiB(pid) };
}

function against(memory: Memory, idle: Memory): string {
  const part = (now: number, then: number) =>
    `${now.toFixed(1)} MiB (+${(now - then).toFixed(1)}, ${(now / then).toFixed(2)}x)`;
  return `total ${part(memory.pss, idle.pss)}, anonymous ${part(memory.anon, idle.anon)}`;
}

test(`tree memory after ${TEXTS} texts and ${IMAGES} screenshots, against the idle app`, async () => {
  const app = await ctx.restart();
  const page = app.page!;
  await delay(idleMs);
  const idle = memoryOf(app.pid);
  // The same show and hide with no clips: what painting the window once costs by itself.
  await invoke(page, 'show_window');
  await delay(2_000);
  const shownEmpty = memoryOf(app.pid);
  await invoke(page, 'hide_window');
  await delay(RELEASED_AFTER_MS);
  const releasedEmpty = memoryOf(app.pid);
  for (let i = 0; i < TEXTS; i += 1) {
    const text = `memory benchmark copy ${i} ${'lorem ipsum '.repeat(1 + (i % 20))}`;
    await xclipCopy(ctx.display, text);
    await waitFor('the text listed', async () => (await storedClips(page))[0]?.content === text);
  }
  for (let i = 0; i < IMAGES; i += 1) {
    await xclipCopy(ctx.display, await makeScreenshot(1600, 900, i), 'image/png');
    await waitFor('the screenshot listed', async () => {
      const images = (await storedClips(page)).filter((clip) => clip.clip_type === 'image');
      return images.length === i + 1;
    });
  }
  await invoke(page, 'show_window');
  await delay(2_000);
  const shown = memoryOf(app.pid);
  await invoke(page, 'hide_window');
  await delay(RELEASED_AFTER_MS);
  const released = memoryOf(app.pid);
  console.log(
    [
      `memory of the app's process tree (PSS):`,
      `  idle after ${idleMs / 1000} s: total ${idle.pss.toFixed(1)} MiB, anonymous ${idle.anon.toFixed(1)} MiB`,
      `  idle, picker shown once with no clips: ${against(shownEmpty, idle)}`,
      `  idle, then hidden ${RELEASED_AFTER_MS / 1000} s: ${against(releasedEmpty, idle)}`,
      `  after ${TEXTS} texts and ${IMAGES} screenshots of 1600x900, picker shown: ${against(shown, idle)}`,
      `  hidden ${RELEASED_AFTER_MS / 1000} s, the page's memory released: ${against(released, idle)}` +
        ` (goal: within idle + 20 MiB)`,
    ].join('\n'),
  );
});
