// Runs the capture benchmark on its own: `npx vitest run --config bench/capture/vitest.config.ts`.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    root: import.meta.dirname,
    include: ['capture.run.ts'],
    // One test after the other: the memory figure wants the machine to itself.
    fileParallelism: false,
    testTimeout: 1_200_000,
    hookTimeout: 120_000,
  },
});
