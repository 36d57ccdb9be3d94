// Runs the capture benchmark on its own: `npx vitest run --config bench/capture/vitest.config.ts`.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    root: import.meta.dirname,
    include: ['capture.run.ts'],
    // One test after the other: the memory figure wants the machine to itself.
    fileParallelism: false,
    // The memory comparison runs two builds, each for up to 15 minutes.
    testTimeout: 3_000_000,
    hookTimeout: 120_000,
  },
});
