// Runs the clipboard benchmarks of the whole app: `npx vitest run --config bench/clipboard/vitest.config.ts`
// (both), or with a file name after it (latency.run.ts, idle.run.ts) for one.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    root: import.meta.dirname,
    include: ['latency.run.ts', 'idle.run.ts'],
    testTimeout: 300_000,
    hookTimeout: 120_000,
  },
});
