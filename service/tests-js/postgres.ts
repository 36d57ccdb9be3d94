// Throw-away PostgreSQL clusters of the service's tests (tests/support/pg-cluster): the one the
// run shares, whose information file comes in FW_TEST_POSTGRES, or a private one for a file that
// restarts its server.
import { spawnSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const clusterScript = resolve(
  dirname(fileURLToPath(import.meta.url)),
  '../tests/support/pg-cluster',
);

export interface Cluster {
  info: string;
}

// Where a service keeps its data on PostgreSQL: the flags that name the database.
export interface SharedDatabase {
  cluster: Cluster;
  name: string;
  args: string[];
}

export function backend(): 'sqlite' | 'postgresql' {
  return process.env.FW_SERVICE_BACKEND === 'postgresql' ? 'postgresql' : 'sqlite';
}

function run(cluster: Cluster, command: string, ...args: string[]): string {
  const result = spawnSync(clusterScript, [command, cluster.info, ...args], { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`pg-cluster ${command} failed: ${result.stderr}`);
  return result.stdout;
}

// The run's cluster; throws when none was started.
export function sharedCluster(): Cluster {
  const info = process.env.FW_TEST_POSTGRES;
  if (!info) throw new Error('FW_TEST_POSTGRES is not set: no test cluster is running');
  return { info };
}

// A new cluster of its own; throws when it cannot start. stopCluster removes it.
export function startCluster(): Cluster {
  const cluster = { info: join(mkdtempSync(join(tmpdir(), 'fw-pgtest-info-')), 'cluster.info') };
  run(cluster, 'start');
  return cluster;
}

export function stopCluster(cluster: Cluster): void {
  spawnSync(clusterScript, ['stop', cluster.info]);
  rmSync(dirname(cluster.info), { recursive: true, force: true });
}

// A new empty database; throws when the cluster refuses.
export function createDatabase(cluster: Cluster = sharedCluster()): SharedDatabase {
  const fields = Object.fromEntries(
    readFileSync(cluster.info, 'utf8')
      .split('\n')
      .filter((line) => line.includes('='))
      .map((line) => [line.slice(0, line.indexOf('=')), line.slice(line.indexOf('=') + 1)]),
  ) as Record<string, string>;
  const name = `fw_js_${randomBytes(8).toString('hex')}`;
  run(cluster, 'createdb', name);
  return {
    cluster,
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
  run(database.cluster, 'dropdb', database.name);
}

// The first column of each row of `sql` in the database, as text; throws on a bad query.
export function queryDatabase(database: SharedDatabase, sql: string): string[] {
  return run(database.cluster, 'query', database.name, sql)
    .split('\n')
    .filter((line) => line !== '');
}

// Stops the server at once (every connection breaks) and starts it again on the same port.
export function restartCluster(cluster: Cluster): void {
  run(cluster, 'restart');
}
