// Vitest global setup: one stand-in service for the whole run, its address handed to the tests.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { TestProject } from 'vitest/node';
import { startService } from '../../../service/tests-js/service-process';

// Short token lifetimes; the tests step across deadlines with an injected clock instead.
const SERVICE_ARGS = ['--access-ttl', '120', '--test-hooks'];

declare module 'vitest' {
  export interface ProvidedContext {
    serviceUrl: string;
    serviceError: string;
    // The service's data folder: its admin commands and its SQLite file.
    serviceDataDir: string;
  }
}

export default async function setup(project: TestProject): Promise<() => Promise<void>> {
  const dataDir = mkdtempSync(join(tmpdir(), 'fw-client-service-'));
  const removeData = () => rmSync(dataDir, { recursive: true, force: true });
  project.provide('serviceDataDir', dataDir);
  try {
    const service = await startService([...SERVICE_ARGS, '--data', dataDir], { memory: false });
    project.provide('serviceUrl', service.baseUrl);
    project.provide('serviceError', '');
    return async () => {
      await service.stop();
      removeData();
    };
  } catch (failure: unknown) {
    // Tests that need no service still run; those that need it fail with this reason.
    project.provide('serviceUrl', '');
    project.provide('serviceError', failure instanceof Error ? failure.message : String(failure));
    return async () => removeData();
  }
}
