// Runs the sync benchmarks on their own: `npx vitest run --config bench/sync/vitest.config.ts`
// (both), or name one file: `… bench/sync/vitest.config.ts fullSync`.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  // The page's modules run in Node for the full-sync figures.
  define: { __FERROWYN_SERVER_URL__: JSON.stringify('http://127.0.0.1:3000') },
  esbuild: { jsx: 'automatic', jsxImportSource: 'preact' },
  test: {
    root: import.meta.dirname,
    include: ['*.run.ts'],
    fileParallelism: false,
    testTimeout: 600_000,
    hookTimeout: 120_000,
  },
});
