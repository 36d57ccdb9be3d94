// Other accounts of this machine for the tests: as root, a throw-away system user, made when
// missing (another run may make it at the same moment).
import { execFileSync, type ExecFileSyncOptionsWithStringEncoding } from 'node:child_process';

export interface SessionUser {
  name: string;
  uid: number;
  gid: number;
}

function lookUpUser(name: string): SessionUser | null {
  try {
    const quiet: ExecFileSyncOptionsWithStringEncoding = {
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'ignore'],
    };
    const uid = Number(execFileSync('id', ['-u', name], quiet).trim());
    const gid = Number(execFileSync('id', ['-g', name], quiet).trim());
    return { name, uid, gid };
  } catch {
    return null;
  }
}

// The system user `name` (no home, no login shell); only root can make one and act as it.
export function throwawayUser(name: string): SessionUser {
  const existing = lookUpUser(name);
  if (existing) return existing;
  try {
    execFileSync('useradd', [
      '--system',
      '--no-create-home',
      '--home-dir',
      '/nonexistent',
      '--shell',
      '/usr/sbin/nologin',
      name,
    ]);
  } catch {
    // made by a concurrent run; looked up below
  }
  const made = lookUpUser(name);
  if (!made) throw new Error(`cannot make the test user ${name}`);
  return made;
}
