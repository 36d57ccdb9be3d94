// JavaScript-side tests of the stand-in service: the real realtime client and real Chromium,
// once on SQLite and once on PostgreSQL (a throw-away cluster the run starts and removes).
import { defineConfig } from 'vitest/config';

const everyFile = 'tests-js/**/*.test.ts';
// Files about one backend only: the SQLite data folder, and instances sharing PostgreSQL.
const sqliteOnly = 'tests-js/storage-check.test.ts';
const postgresOnly = 'tests-js/**/*.postgres.test.ts';

export default defineConfig({
  test: {
    environment: 'node',
    testTimeout: 30000,
    hookTimeout: 30000,
    projects: [
      {
        extends: true,
        test: { name: 'sqlite', include: [everyFile], exclude: [postgresOnly] },
      },
      {
        extends: true,
        test: {
          name: 'postgresql',
          include: [everyFile],
          exclude: [sqliteOnly],
          env: { FW_SERVICE_BACKEND: 'postgresql' },
          globalSetup: ['tests-js/postgres-setup.ts'],
        },
      },
    ],
  },
});
