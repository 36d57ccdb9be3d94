// Vitest global set-up of the PostgreSQL project: one cluster for the whole run, removed after
// it, also when tests fail.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { clusterScript } from './postgres';

export default function setup(): () => void {
  const folder = mkdtempSync(join(tmpdir(), 'fw-pgtest-info-'));
  const info = join(folder, 'cluster.info');
  const started = spawnSync(clusterScript, ['start', info], { encoding: 'utf8' });
  if (started.status !== 0) throw new Error(`cannot start the test cluster: ${started.stderr}`);
  process.env.FW_TEST_POSTGRES = info;
  return () => {
    spawnSync(clusterScript, ['stop', info]);
    rmSync(folder, { recursive: true, force: true });
  };
}
