// The stand-in web service for end-to-end tests: its own process on a free port, and the
// environment that points an app at it.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { Clip } from '../../client/src/records';
import {
  authenticate,
  callApi,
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

// Every clip of the account outside the service's trash, in the service's order (pinned first,
// then the latest copy first), read page by page.
export async function serviceClipsOf(
  service: RunningService,
  account: { email: string; password: string },
): Promise<Clip[]> {
  const { access_token: token } = await authenticate(
    service.baseUrl,
    'signin',
    account.email,
    account.password,
  );
  const clips: Clip[] = [];
  for (;;) {
    const path = `/api/clips?limit=150&offset=${clips.length}`;
    const { status, json } = await callApi(service.baseUrl, 'GET', path, undefined, token);
    if (status !== 200) throw new Error(`listing the clips failed: ${status}`);
    const page = json.clips as Clip[];
    clips.push(...page);
    if (page.length < 150) return clips;
  }
}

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
  return withData(
    dataDir,
    await startService(['--data', dataDir, ...extraArgs], { memory: false }),
  );
}

function withData(dataDir: string, service: RunningService): ServiceWithData {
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

// Stops the service's process, runs `whileDown` (every request then finds nothing listening), and
// starts a new one on the same address and data folder, as a crash and a restart would.
export async function restartService(
  service: ServiceWithData,
  whileDown: () => Promise<void> = async () => {},
): Promise<ServiceWithData> {
  await service.kill();
  await whileDown();
  const address = new URL(service.baseUrl).host;
  const args = ['--data', service.dataDir, '--listen', address];
  return withData(service.dataDir, await startService(args, { memory: false }));
}
