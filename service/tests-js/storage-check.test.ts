// Start-up refuses a data folder or database it cannot write, with a clear message and exit
// status 73. Root may write any file whatever its mode, so as root the service runs as an
// unprivileged user (setpriv), which makes the same modes bind it.
import { spawnSync } from 'node:child_process';
import { chmodSync, chownSync, copyFileSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { callApi, runToExit, serviceBinary, startService, type Launch } from './service-process';

const nobody = 65534;
const asRoot = process.getuid?.() === 0;
const setprivMissing = asRoot && spawnSync('setpriv', ['--version']).status !== 0;

if (setprivMissing) {
  console.warn('storage check skipped: running as root without setpriv, so no file mode binds');
}

let base: string;
let launch: Launch;

// A folder the service's user owns; as root it is handed to that user.
function ownedFolder(name: string): string {
  const folder = join(base, name);
  mkdirSync(folder, { mode: 0o755 });
  if (asRoot) chownSync(folder, nobody, nobody);
  return folder;
}

beforeAll(() => {
  base = mkdtempSync(join(tmpdir(), 'fw-storage-check-'));
  chmodSync(base, 0o755);
  // A copy the unprivileged user can surely run, wherever the checkout lies.
  const binary = join(base, 'ferrowyn-service');
  copyFileSync(serviceBinary(), binary);
  chmodSync(binary, 0o755);
  launch = {
    memory: false,
    binary,
    prefix: asRoot
      ? ['setpriv', `--reuid=${nobody}`, `--regid=${nobody}`, '--clear-groups', '--']
      : [],
  };
});

afterAll(() => rmSync(base, { recursive: true, force: true }));

describe.skipIf(setprivMissing)('start-up storage check', () => {
  it('serves from a writable folder, and refuses to start once the database is read-only', async () => {
    const data = ownedFolder('data');
    // The same user and launch start and serve: the refusal below is the file's doing.
    const service = await startService(['--data', data], launch);
    const signup = await callApi(service.baseUrl, 'POST', '/api/extension/auth', {
      mode: 'signup',
      email: 'ro@example.com',
      password: 'clip-sync-pass',
    });
    expect(signup.status).toBe(200);
    await service.stop();

    const database = join(data, 'ferrowyn-service.sqlite3');
    chmodSync(database, 0o444);
    if (asRoot) chownSync(database, 0, 0);
    const refused = await runToExit(['--data', data], launch);
    expect(refused.code).toBe(73);
    expect(refused.stdout).not.toContain('listening on');
    expect(refused.stderr).toContain(`database file ${database} is not writable`);
  });

  it('refuses a data folder it cannot write', async () => {
    const data = join(base, 'locked');
    mkdirSync(data, { mode: 0o555 });
    chmodSync(data, 0o555);
    const refused = await runToExit(['--data', data], launch);
    expect(refused.code).toBe(73);
    expect(refused.stderr).toContain(`data folder ${data} is not writable`);
  });
});
