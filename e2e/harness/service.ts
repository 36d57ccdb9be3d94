// The stand-in web service for end-to-end tests: its own process on a free port, and the
// environment that points an app at it.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import {
  queryServiceDatabase,
  runServiceAdmin,
  startService,
  type RunningService,
} from '../../service/tests-js/service-process';

export {
  startCallbackStandIn,
  type CallbackStandIn,
} from '../../service/tests-js/callback-stand-in';
export {
  authenticate as serviceAuthenticate,
  callApi,
  startService,
  type RunningService,
} from '../../service/tests-js/service-process';

export function serviceEnv(service: RunningService): Record<string, string> {
  return { FERROWYN_SERVER_URL: service.baseUrl };
}

// A service that keeps its data in a folder of its own, so that a test can also run its admin
// commands and read its SQLite file; stop() also removes the folder.
export interface ServiceWithData extends RunningService {
  dataDir: string;
  // Runs an admin command ("vault enable EMAIL", …) on the data folder with `input` on stdin.
  admin(args: string[], input?: string): Promise<void>;
  // The rows of a query on the service's SQLite file, read with the sqlite3 tool.
  sql(query: string): Promise<Record<string, unknown>[]>;
}

export async function startServiceWithData(extraArgs: string[] = []): Promise<ServiceWithData> {
  const dataDir = mkdtempSync(path.join(tmpdir(), 'fw-e2e-service-'));
  const service = await startService(['--data', dataDir, ...extraArgs], { memory: false });
  return {
    ...service,
    dataDir,
    admin: (args, input) => runServiceAdmin(dataDir, args, input),
    sql: (query) => queryServiceDatabase(dataDir, query),
    async stop() {
      await service.stop();
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}
