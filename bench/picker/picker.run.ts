// Picker figures in the real app with 250 mixed clips (20 images), each beside a baseline taken in
// the same run:
// - keystroke to painted list: from a typed key's event to the first paint after the list
//   changed, against a key the picker ignores (the input path and one frame with no work);
// - hotkey to focused picker: from starting `xdotool key ctrl+shift+v` on a hidden window to the
//   first frame with the search field focused, against `xdotool key` of an ignored key on the
//   shown window to the frame after its event;
// - copy back: from `xdotool key Return` to `xclip -o` reading the clip, against another
//   program's copy to `xclip -o` reading it.
// It prints medians and p95s and never fails on time.
import { test } from 'vitest';
import {
  activeWindow,
  desktopSession,
  findMainWindow,
  invoke,
  isMapped,
  pressKeys,
  run,
  waitFor,
  xclipCopy,
} from '../../e2e/harness';
import { mixedClips } from './mixedList';

const ctx = desktopSession({ display: { tray: false } });
const CLIPS_KEY = 'ferrowyn_desktop_local_clips_v1';

interface Probe {
  samples: number[];
  // Date.now() of the first frame with the search field focused.
  focusedAt: number | null;
  // Date.now() of the frame after the last key event.
  keyFrameAt: number | null;
}

function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[
    Math.min(sorted.length - 1, Math.max(0, Math.ceil((p / 100) * sorted.length) - 1))
  ]!;
}

function figures(values: number[]): string {
  return `median ${percentile(values, 50).toFixed(1)} ms, p95 ${percentile(values, 95).toFixed(1)} ms`;
}

function ratio(measured: number[], baseline: number[]): string {
  return (percentile(measured, 50) / Math.max(percentile(baseline, 50), 0.01)).toFixed(2);
}

// Each key event gets one sample: its time stamp to the task after the next animation frame,
// which runs once that frame is painted.
async function installKeyProbe(): Promise<void> {
  await ctx.page.evaluate(() => {
    const probe: Probe = { samples: [], focusedAt: null, keyFrameAt: null };
    (window as unknown as { __fwProbe: Probe }).__fwProbe = probe;
    const afterPaint = (run: () => void) =>
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = run;
        channel.port2.postMessage(null);
      });
    window.addEventListener(
      'keydown',
      (event) => {
        const start = event.timeStamp;
        afterPaint(() => {
          probe.samples.push(performance.now() - start);
          probe.keyFrameAt = Date.now();
        });
      },
      true,
    );
  });
}

function probe(): Promise<Probe> {
  return ctx.page.evaluate(() => (window as unknown as { __fwProbe: Probe }).__fwProbe);
}

async function sampleCount(): Promise<number> {
  return (await probe()).samples.length;
}

// Presses each key and waits for its sample; answers the new samples.
async function timeKeys(keys: string[]): Promise<number[]> {
  const first = await sampleCount();
  for (const [at, key] of keys.entries()) {
    await pressKeys(ctx.display, key);
    await waitFor(`the frame after ${key}`, async () => (await sampleCount()) >= first + at + 1);
  }
  return (await probe()).samples.slice(first);
}

async function showFocused(main: string): Promise<void> {
  await invoke(ctx.page, 'show_window');
  await waitFor('the picker focused', async () => {
    if ((await activeWindow(ctx.display)) !== main) return false;
    return ctx.page.evaluate(() => document.activeElement?.classList.contains('search-input'));
  });
}

function clipboardText(): Promise<string | null> {
  return run('xclip', ['-selection', 'clipboard', '-o'], ctx.display.env).catch(() => null);
}

async function until<T>(what: string, read: () => Promise<T | null>): Promise<T> {
  return waitFor(what, read, 20_000, 1);
}

test('picker figures with 250 mixed clips', async () => {
  const clips = await mixedClips();
  await ctx.page.evaluate(([key, list]) => localStorage.setItem(key, list), [
    CLIPS_KEY,
    JSON.stringify(clips),
  ] as const);
  await ctx.restart();
  const main = await findMainWindow(ctx.display);
  await showFocused(main);
  await waitFor('250 rows', async () => (await ctx.page.$$('.clip-card[data-idx]')).length === 250);
  await installKeyProbe();

  // Typing narrows the list letter by letter, and BackSpace widens it again.
  const typing: number[] = [];
  for (const query of ['deploy', 'staging', 'kubernetes', 'frontend', 'invoice', 'zz']) {
    const letters = [...query];
    typing.push(...(await timeKeys(letters)));
    typing.push(...(await timeKeys(letters.map(() => 'BackSpace'))));
  }
  const idleKeys = await timeKeys(Array.from({ length: 40 }, () => 'shift'));

  // Hotkey on the hidden window to the first frame with the search field focused.
  const hotkey: number[] = [];
  const keyPath: number[] = [];
  for (let i = 0; i < 15; i += 1) {
    await invoke(ctx.page, 'hide_window');
    await waitFor('the window hidden', async () => !(await isMapped(ctx.display, main)));
    await ctx.page.evaluate(() => {
      const probe = (window as unknown as { __fwProbe: Probe }).__fwProbe;
      probe.focusedAt = null;
      const check = () => {
        const field = document.activeElement?.classList.contains('search-input');
        if (document.hasFocus() && field) probe.focusedAt = Date.now();
        else requestAnimationFrame(check);
      };
      requestAnimationFrame(check);
    });
    const pressed = Date.now();
    await pressKeys(ctx.display, 'ctrl+shift+v');
    const focusedAt = await until('the focused picker', async () => (await probe()).focusedAt);
    hotkey.push(focusedAt - pressed);

    await showFocused(main);
    const before = await sampleCount();
    const started = Date.now();
    await pressKeys(ctx.display, 'shift');
    await until('the frame after the key', async () =>
      (await sampleCount()) > before ? (await probe()).keyFrameAt : null,
    );
    keyPath.push(((await probe()).keyFrameAt ?? started) - started);
  }

  // Enter on a plain text clip to the clipboard holding it, against another program's copy.
  const copyBack: number[] = [];
  const otherCopy: number[] = [];
  for (let i = 0; i < 30; i += 1) {
    await showFocused(main);
    const row = i % 10;
    for (let step = 0; step < row; step += 1) await pressKeys(ctx.display, 'Down');
    await waitFor(`row ${row} selected`, () =>
      ctx.page.$(`.clip-card.selected[data-idx="${row}"]`),
    );
    const expected = clips[row]!.content;
    const pressed = Date.now();
    await pressKeys(ctx.display, 'Return');
    await until('the clip on the clipboard', async () =>
      (await clipboardText()) === expected ? true : null,
    );
    copyBack.push(Date.now() - pressed);

    const marker = `another program's copy ${i}`;
    const copied = Date.now();
    await xclipCopy(ctx.display, marker);
    await until('the other copy on the clipboard', async () =>
      (await clipboardText()) === marker ? true : null,
    );
    otherCopy.push(Date.now() - copied);
  }

  console.log(
    [
      `keystroke to painted list (250 clips, ${typing.length} keys): ${figures(typing)}; ` +
        `ignored key: ${figures(idleKeys)}; ratio ${ratio(typing, idleKeys)} (goal p95 <= 16 ms)`,
      `hotkey to focused picker (${hotkey.length} presses): ${figures(hotkey)}; ` +
        `ignored key to its frame: ${figures(keyPath)}; ratio ${ratio(hotkey, keyPath)} (goal <= 50 ms)`,
      `copy back, Enter to xclip -o (${copyBack.length}): ${figures(copyBack)}; ` +
        `another program's copy to xclip -o: ${figures(otherCopy)}; ratio ${ratio(copyBack, otherCopy)}`,
    ].join('\n'),
  );
});
