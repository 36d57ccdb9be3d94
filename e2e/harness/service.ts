// The stand-in web service for end-to-end tests: its own process on a free port, and the
// environment that points an app at it.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import {
  serviceBinary,
  startService,
  type RunningService,
} from '../../service/tests-js/service-process';
import { run } from './processes';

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

function runAdmin(dataDir: string, args: string[], input: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const child = spawn(serviceBinary(), ['--data', dataDir, ...args], {
      stdio: ['pipe', 'ignore', 'pipe'],
    });
    let errors = '';
    child.stderr.on('data', (chunk: Buffer) => (errors += chunk.toString()));
    child.once('error', reject);
    child.once('exit', (code) =>
      code === 0 ? resolve() : reject(new Error(`admin ${args.join(' ')}: ${errors}`)),
    );
    child.stdin.on('error', () => undefined);
    child.stdin.end(input);
  });
}

export async function startServiceWithData(extraArgs: string[] = []): Promise<ServiceWithData> {
  const dataDir = mkdtempSync(path.join(tmpdir(), 'fw-e2e-service-'));
  const service = await startService(['--data', dataDir, ...extraArgs], { memory: false });
  const database = path.join(dataDir, 'ferrowyn-service.sqlite3');
  return {
    ...service,
    dataDir,
    admin: (args, input = '') => runAdmin(dataDir, args, input),
    async sql(query) {
      const output = await run('sqlite3', ['-json', database, query]);
      return output.trim() === '' ? [] : (JSON.parse(output) as Record<string, unknown>[]);
    },
    async stop() {
      await service.stop();
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}
