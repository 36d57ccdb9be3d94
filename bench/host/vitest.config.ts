// Runs the host benchmarks on their own: `npx vitest run --config bench/host/vitest.config.ts`,
// or one of them with its file name after it (host, memory, zygote).
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    root: import.meta.dirname,
    include: ['*.run.ts'],
    // One after the other: the figures want the machine to themselves.
    fileParallelism: false,
    testTimeout: 900_000,
    hookTimeout: 120_000,
  },
});
