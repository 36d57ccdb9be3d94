// Runs the vault crypto benchmark on its own: `npx vitest run --config bench/vault/vitest.config.ts`.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    root: import.meta.dirname,
    include: ['crypto.run.ts'],
    testTimeout: 600_000,
    hookTimeout: 120_000,
  },
});
