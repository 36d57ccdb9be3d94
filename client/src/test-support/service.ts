// Test access to the running stand-in service: its address, accounts and its test-only switches.
import { inject } from 'vitest';
import { queryServiceDatabase, runServiceAdmin } from '../../../service/tests-js/service-process';
import { authenticate } from '../api';
import type { StoredSession } from '../storage';

export function serviceUrl(): string {
  const url = inject('serviceUrl');
  if (!url) throw new Error(`the stand-in service is not running: ${inject('serviceError')}`);
  return url;
}

let accounts = 0;

export function uniqueEmail(): string {
  accounts += 1;
  return `user${accounts}.${process.pid}.${Date.now()}@example.test`;
}

export const TEST_PASSWORD = 'correct-horse-battery';

// Creates an account and answers its session (also written to the injected storage).
export async function signUp(email = uniqueEmail()): Promise<StoredSession> {
  const outcome = await authenticate('signup', email, TEST_PASSWORD, serviceUrl());
  if (!('session' in outcome)) throw new Error(`sign-up failed: ${JSON.stringify(outcome)}`);
  return outcome.session;
}

export interface Fault {
  method: string;
  path: string;
  status: number;
  count: number;
}

// The next `count` requests matching method and path are answered with `status`.
export async function injectFault(fault: Fault): Promise<void> {
  const response = await fetch(`${serviceUrl()}/__test/fault`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(fault),
  });
  if (!response.ok) throw new Error(`fault not accepted: ${response.status}`);
}

export async function clearFaults(): Promise<void> {
  await fetch(`${serviceUrl()}/__test/reset`, { method: 'POST' });
}

// How many requests reached `path` since the service started (or was reset).
export async function requestCount(path: string): Promise<number> {
  const query = new URLSearchParams({ path });
  const response = await fetch(`${serviceUrl()}/__test/requests?${query}`);
  const body = (await response.json()) as { count: number };
  return body.count;
}

// Fewer PBKDF2 rounds than the service's default keep the many unlocks of the tests quick; the
// client reads the count from the key information like any other.
export const TEST_VAULT_ITERATIONS = 2000;

// Enables the account's vault with the service's own admin command, as a new user does.
export async function enableVault(
  email: string,
  passphrase: string,
  iterations = TEST_VAULT_ITERATIONS,
): Promise<void> {
  const args = ['--vault-iterations', String(iterations), 'vault', 'enable', email];
  await runServiceAdmin(inject('serviceDataDir'), args, `${passphrase}\n`);
}

// Runs SQL on the service's own SQLite file (with the sqlite3 tool) and answers the rows.
export function serviceSql(sql: string): Promise<Record<string, unknown>[]> {
  return queryServiceDatabase(inject('serviceDataDir'), sql);
}
