// Picker figures in the real app with 250 mixed clips (20 images), each beside a baseline taken in
// the same run:
// - keystroke to painted list: from a typed key's event to the paint of the next frame after the
//   list changed (and to the list's update alone), against a key the picker ignores: the same
//   path with no work, whose wait for the next frame is part of every figure;
// - hotkey to focused picker: from starting `xdotool key ctrl+shift+v` on a hidden window to the
//   first painted frame with the search field focused after "picker-shown", against
//   `xdotool key` of an ignored key on the shown window to its painted frame;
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
  storeClips,
  storedClips,
  totalPrivateMiB,
  totalPssMiB,
  waitFor,
  xclipCopy,
} from '../../e2e/harness';
import { mixedClips } from './mixedList';

const ctx = desktopSession({ display: { tray: false } });

interface KeySample {
  // Milliseconds from the key event to the picker's DOM update, or null when it changed nothing.
  update: number | null;
  // Milliseconds from the key event to the task after the next animation frame, which runs once
  // that frame is painted.
  paint: number;
  // Date.now() at that moment, to compare with the driver's clock.
  paintedAt: number;
}

interface Probe {
  keys: KeySample[];
  // Date.now() of the first painted frame with the search field focused after "picker-shown".
  shownAt: number | null;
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

async function installProbe(): Promise<void> {
  await ctx.page.evaluate(async () => {
    const probe: Probe = { keys: [], shownAt: null };
    (window as unknown as { __fwProbe: Probe }).__fwProbe = probe;
    const afterPaint = (run: () => void) =>
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = run;
        channel.port2.postMessage(null);
      });
    let pending: { start: number; updated: number | null } | null = null;
    new MutationObserver(() => {
      if (pending && pending.updated === null) pending.updated = performance.now();
    }).observe(document.body, {
      subtree: true,
      childList: true,
      attributes: true,
      characterData: true,
    });
    window.addEventListener(
      'keydown',
      (event) => {
        const key = { start: event.timeStamp, updated: null as number | null };
        pending = key;
        afterPaint(() => {
          probe.keys.push({
            update: key.updated === null ? null : key.updated - key.start,
            paint: performance.now() - key.start,
            paintedAt: Date.now(),
          });
        });
      },
      true,
    );
    const focused = () =>
      document.hasFocus() && !!document.activeElement?.classList.contains('search-input');
    await window.__FERROWYN__!.listen('picker-shown', () => {
      const check = () => {
        if (focused()) afterPaint(() => (probe.shownAt ??= Date.now()));
        else requestAnimationFrame(check);
      };
      requestAnimationFrame(check);
    });
  });
}

function probe(): Promise<Probe> {
  return ctx.page.evaluate(() => (window as unknown as { __fwProbe: Probe }).__fwProbe);
}

async function keyCount(): Promise<number> {
  return (await probe()).keys.length;
}

// Presses each key and waits for its frame; answers the samples of these keys.
async function timeKeys(keys: string[]): Promise<KeySample[]> {
  const first = await keyCount();
  for (const [at, key] of keys.entries()) {
    await pressKeys(ctx.display, key);
    await waitFor(`the frame after ${key}`, async () => (await keyCount()) >= first + at + 1);
  }
  return (await probe()).keys.slice(first);
}

async function showFocused(main: string): Promise<void> {
  await invoke(ctx.page, 'show_window');
  await waitFor('the picker focused', async () => {
    if ((await activeWindow(ctx.display)) !== main) return false;
    return ctx.page.evaluate(() => document.activeElement?.classList.contains('search-input'));
  });
}

// The whole process tree's PSS and private memory and the page's element count with the list
// shown, once the garbage collector and the renderer have settled.
async function pageMemory(): Promise<string> {
  await ctx.page.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 2000))),
  );
  const elements = await ctx.page.evaluate(() => document.getElementsByTagName('*').length);
  const pss = totalPssMiB(ctx.app.pid).toFixed(1);
  const own = totalPrivateMiB(ctx.app.pid).toFixed(1);
  return `memory with 250 clips listed: total PSS ${pss} MiB, private ${own} MiB, ${elements} page elements`;
}

function clipboardText(): Promise<string | null> {
  return run('xclip', ['-selection', 'clipboard', '-o'], ctx.display.env).catch(() => null);
}

async function until<T>(what: string, read: () => Promise<T | null>): Promise<T> {
  return waitFor(what, read, 20_000, 10);
}

test('picker figures with 250 mixed clips', async () => {
  const clips = await mixedClips();
  await storeClips(ctx.page, clips);
  await ctx.restart();
  const main = await findMainWindow(ctx.display);
  await showFocused(main);
  await waitFor('250 clips listed', () => ctx.page.$('.clip-card[aria-setsize="250"]'));
  const memory = await pageMemory();
  await installProbe();

  // Typing narrows the list letter by letter, and BackSpace widens it again.
  const typed: KeySample[] = [];
  for (const query of ['deploy', 'staging', 'kubernetes', 'frontend', 'invoice', 'zz']) {
    const letters = [...query];
    typed.push(...(await timeKeys(letters)));
    typed.push(...(await timeKeys(letters.map(() => 'BackSpace'))));
  }
  const updates = typed.filter((sample) => sample.update !== null);
  const idle = await timeKeys(Array.from({ length: 40 }, () => 'shift'));

  // Hotkey on the hidden window to the first painted frame with the search field focused.
  const hotkey: number[] = [];
  const keyPath: number[] = [];
  for (let i = 0; i < 15; i += 1) {
    await invoke(ctx.page, 'hide_window');
    await waitFor('the window hidden', async () => !(await isMapped(ctx.display, main)));
    await ctx.page.evaluate(() => {
      (window as unknown as { __fwProbe: Probe }).__fwProbe.shownAt = null;
    });
    const pressed = Date.now();
    await pressKeys(ctx.display, 'ctrl+shift+v');
    const shownAt = await until('the focused picker painted', async () => (await probe()).shownAt);
    hotkey.push(shownAt - pressed);

    await showFocused(main);
    const started = Date.now();
    const [sample] = await timeKeys(['shift']);
    keyPath.push(sample!.paintedAt - started);
  }

  // Enter on a plain text clip to the clipboard holding it, against another program's copy.
  const copyBack: number[] = [];
  const otherCopy: number[] = [];
  for (let i = 0; i < 30; i += 1) {
    await showFocused(main);
    // The selection starts on the newest clip that is not pinned.
    const start = (await storedClips(ctx.page)).findIndex((clip) => !clip.is_pinned);
    const row = start + (i % 10);
    for (let step = start; step < row; step += 1) await pressKeys(ctx.display, 'Down');
    await waitFor(`row ${row} selected`, () =>
      ctx.page.$(`.clip-card.selected[data-idx="${row}"]`),
    );
    // Capture files the other program's copies on top, so the rows are read from the list as it is.
    const expected = (await storedClips(ctx.page))[row]?.content ?? '';
    const pressed = Date.now();
    await pressKeys(ctx.display, 'Return');
    await until('the clip on the clipboard', async () =>
      (await clipboardText()) === expected ? true : null,
    );
    copyBack.push(Date.now() - pressed);
    await waitFor(
      'the window hidden after the copy',
      async () => !(await isMapped(ctx.display, main)),
    );

    const marker = `another program's copy ${i}`;
    const copied = Date.now();
    await xclipCopy(ctx.display, marker);
    await until('the other copy on the clipboard', async () =>
      (await clipboardText()) === marker ? true : null,
    );
    otherCopy.push(Date.now() - copied);
  }

  const paints = updates.map((sample) => sample.paint);
  const idlePaints = idle.map((sample) => sample.paint);
  console.log(
    [
      `keystroke to painted list (250 clips, ${updates.length} of ${typed.length} keys changed it): ` +
        `${figures(paints)}; to the list's update alone: ${figures(updates.map((s) => s.update!))}; ` +
        `ignored key to its painted frame: ${figures(idlePaints)}; ratio ${ratio(paints, idlePaints)} ` +
        `(goal p95 <= 16 ms)`,
      `hotkey to focused picker (${hotkey.length} presses): ${figures(hotkey)}; ` +
        `ignored key to its frame: ${figures(keyPath)}; ratio ${ratio(hotkey, keyPath)} (goal <= 50 ms)`,
      `copy back, Enter to xclip -o (${copyBack.length}): ${figures(copyBack)}; ` +
        `another program's copy to xclip -o: ${figures(otherCopy)}; ratio ${ratio(copyBack, otherCopy)}`,
      memory,
    ].join('\n'),
  );
});
