// Runs the picker benchmark on its own: `npx vitest run --config bench/picker/vitest.config.ts`.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    root: import.meta.dirname,
    include: ['picker.run.ts'],
    testTimeout: 600_000,
    hookTimeout: 180_000,
  },
});
