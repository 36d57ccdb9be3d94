// Chromium's --no-zygote, measured as the app's own user (the throw-away test user when run as
// root, since Chromium's sandbox is off for root anyway): process start -> page load event, and
// whether the renderers run in the sandbox (seccomp filter on). It prints figures and a verdict
// and never fails on time. FW_BENCH_RUNS (at least 3) changes the starts per variant.
import { chownSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'vitest';
import { desktopSession, median, processTree, sessionUser, startApp } from '../../e2e/harness';

const runs = Math.max(3, Number(process.env.FW_BENCH_RUNS ?? 3));
const ctx = desktopSession({ display: { tray: false }, startApp: false });

const VARIANTS = [
  { name: 'default (zygote, sandbox)', flags: '' },
  { name: '--no-zygote', flags: '--no-zygote' },
  { name: '--no-zygote --no-sandbox', flags: '--no-zygote --no-sandbox' },
] as const;

interface Start {
  loadMs: number | null;
  // Whether the app's renderers ran in the sandbox; null when it did not start.
  sandboxed: boolean | null;
  failure: string | null;
}

// Chromium's sandboxed processes (renderers forked from the zygote keep its command line) run
// under a seccomp filter; without the sandbox no process of the app has one.
function sandboxed(pid: number): boolean {
  return processTree(pid).some((child) => {
    try {
      return /^Seccomp:\s+2/m.test(readFileSync(`/proc/${child}/status`, 'utf8'));
    } catch {
      return false;
    }
  });
}

async function oneStart(flags: string): Promise<Start> {
  const user = sessionUser();
  const dataHome = mkdtempSync(path.join(tmpdir(), 'fw-bench-zygote-'));
  chownSync(dataHome, user.uid, user.gid);
  const startedAt = Date.now();
  try {
    const app = await startApp(ctx.display, {
      dataHome,
      user,
      env: flags ? { QTWEBENGINE_CHROMIUM_FLAGS: flags } : {},
    });
    try {
      const loadedAt = await app.page!.evaluate(() => {
        const [entry] = performance.getEntriesByType('navigation') as PerformanceNavigationTiming[];
        return performance.timeOrigin + (entry?.loadEventStart ?? 0);
      });
      return { loadMs: loadedAt - startedAt, sandboxed: sandboxed(app.pid), failure: null };
    } finally {
      await app.stop();
    }
  } catch (error: unknown) {
    const text = error instanceof Error ? error.message : String(error);
    const reason = /Zygote cannot be disabled[^\n]*/.exec(text)?.[0] ?? text.split('\n')[0]!;
    return { loadMs: null, sandboxed: null, failure: reason };
  } finally {
    rmSync(dataHome, { recursive: true, force: true });
  }
}

test(`--no-zygote as the app's own user, ${runs} starts each`, async () => {
  const starts = new Map<string, Start[]>(VARIANTS.map((variant) => [variant.flags, []]));
  for (let run = 0; run < runs; run += 1) {
    for (const variant of VARIANTS) starts.get(variant.flags)!.push(await oneStart(variant.flags));
  }
  const loadOf = (flags: string) => {
    const loads = starts.get(flags)!.flatMap((start) => (start.loadMs === null ? [] : [start.loadMs]));
    return loads.length > 0 ? median(loads) : null;
  };
  const baseline = loadOf('');
  const lines = [`as user ${sessionUser().name}, median of ${runs} starts, process start -> page load:`];
  for (const variant of VARIANTS) {
    const all = starts.get(variant.flags)!;
    const load = loadOf(variant.flags);
    const failure = all.find((start) => start.failure)?.failure;
    const sandbox = all.map((start) => start.sandboxed).find((state) => state !== null);
    lines.push(
      load === null
        ? `  ${variant.name}: does not start (${failure})`
        : `  ${variant.name}: ${load.toFixed(0)} ms` +
            (baseline ? ` (${(load / baseline).toFixed(2)}x the default)` : '') +
            `, ${sandbox ? 'sandbox on' : 'sandbox off'}`,
    );
  }
  const adoptable =
    loadOf('--no-zygote') !== null &&
    starts.get('--no-zygote')!.every((start) => start.sandboxed === true);
  lines.push(
    adoptable
      ? '  verdict: --no-zygote keeps the sandbox and could be adopted'
      : '  verdict: not adopted, since --no-zygote runs only without the sandbox',
  );
  console.log(lines.join('\n'));
});
