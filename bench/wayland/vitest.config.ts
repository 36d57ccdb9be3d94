// Runs the Wayland benchmark on its own: `npx vitest run --config bench/wayland/vitest.config.ts`.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    root: import.meta.dirname,
    include: ['wayland.run.ts'],
    testTimeout: 600_000,
    hookTimeout: 120_000,
  },
});
