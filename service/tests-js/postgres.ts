// The throw-away PostgreSQL cluster of the service's tests (tests/support/pg-cluster), as the
// test files see it: its information file comes in FW_TEST_POSTGRES.
import { spawnSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const clusterScript = resolve(
  dirname(fileURLToPath(import.meta.url)),
  '../tests/support/pg-cluster',
);

// Where a service keeps its data on PostgreSQL: the flags that name the database.
export interface SharedDatabase {
  name: string;
  args: string[];
}

export function backend(): 'sqlite' | 'postgresql' {
  return process.env.FW_SERVICE_BACKEND === 'postgresql' ? 'postgresql' : 'sqlite';
}

function infoFile(): string {
  const info = process.env.FW_TEST_POSTGRES;
  if (!info) throw new Error('FW_TEST_POSTGRES is not set: no test cluster is running');
  return info;
}

function cluster(command: string, ...args: string[]): string {
  const result = spawnSync(clusterScript, [command, infoFile(), ...args], { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`pg-cluster ${command} failed: ${result.stderr}`);
  return result.stdout;
}

// A new empty database in the cluster; throws when the cluster refuses.
export function createDatabase(): SharedDatabase {
  const fields = Object.fromEntries(
    readFileSync(infoFile(), 'utf8')
      .split('\n')
      .filter((line) => line.includes('='))
      .map((line) => [line.slice(0, line.indexOf('=')), line.slice(line.indexOf('=') + 1)]),
  ) as Record<string, string>;
  const name = `fw_js_${randomBytes(8).toString('hex')}`;
  cluster('createdb', name);
  return {
    name,
    args: [
      '--database',
      `postgresql://${fields.user}@127.0.0.1:${fields.port}/${name}`,
      '--database-password-file',
      fields.password_file!,
    ],
  };
}

export function dropDatabase(database: SharedDatabase): void {
  cluster('dropdb', database.name);
}

// The first column of each row of `sql` in the database, as text; throws on a bad query.
export function queryDatabase(database: SharedDatabase, sql: string): string[] {
  return cluster('query', database.name, sql)
    .split('\n')
    .filter((line) => line !== '');
}

// Stops the server at once (every connection breaks) and starts it again on the same port.
export function restartCluster(): void {
  cluster('restart');
}
