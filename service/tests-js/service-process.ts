// Starts the built ferrowyn-service on a free loopback port, and stops it; shared by the service's
// and the client's tests.
import { spawn, type ChildProcess } from 'node:child_process';
import { once } from 'node:events';
import { existsSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

import { backend, createDatabase, dropDatabase, type SharedDatabase } from './postgres';

export interface RunningService {
  baseUrl: string;
  pid: number;
  stop: () => Promise<void>;
  // Ends the process at once (SIGKILL), as a crash would; its database stays.
  kill: () => Promise<void>;
  // What the service has written to standard error so far (also passed on to the test's).
  log: () => string;
}

// How to start the binary: a command to run it under (a resource limit, another user) and
// whether to keep the data in memory (the default) or in the folder given with --data. With
// FW_SERVICE_BACKEND=postgresql "in memory" means a fresh database of the test cluster, dropped
// when the service stops; `database` shares one database between several instances instead.
export interface Launch {
  prefix?: string[];
  memory?: boolean;
  binary?: string;
  database?: SharedDatabase;
}

export interface Session {
  access_token: string;
  refresh_token: string;
  expires_at: number;
  user: { id: string; email: string; plan_tier: string; max_history_items: number };
}

const here = dirname(fileURLToPath(import.meta.url));

export function serviceBinary(): string {
  const binary =
    process.env.FERROWYN_SERVICE_BIN ?? resolve(here, '../../build/service/ferrowyn-service');
  if (!existsSync(binary))
    throw new Error(`ferrowyn-service not built at ${binary} (run tools/build)`);
  return binary;
}

function firstLine(child: ChildProcess): Promise<string> {
  return new Promise((resolve, reject) => {
    if (!child.stdout) return reject(new Error('service has no stdout'));
    createInterface({ input: child.stdout }).once('line', resolve);
    child.once('error', reject);
    child.once('exit', (code) => reject(new Error(`service exited with ${code} before listening`)));
  });
}

function storageArgs(launch: Launch): { args: string[]; own?: SharedDatabase } {
  if (launch.database) return { args: launch.database.args };
  if (launch.memory === false) return { args: [] };
  if (backend() === 'sqlite') return { args: ['--memory'] };
  const own = createDatabase();
  return { args: own.args, own };
}

function commandLine(
  extraArgs: string[],
  launch: Launch,
): [string, string[], SharedDatabase | undefined] {
  const storage = storageArgs(launch);
  const args = [
    ...storage.args,
    '--listen',
    '127.0.0.1:0',
    '--password-iterations',
    '1000',
    ...extraArgs,
  ];
  const binary = launch.binary ?? serviceBinary();
  const [command, ...rest] = [...(launch.prefix ?? []), binary, ...args];
  return [command!, rest, storage.own];
}

// Rejects when the binary is missing, exits early or does not announce its port.
export async function startService(
  extraArgs: string[] = [],
  launch: Launch = {},
): Promise<RunningService> {
  const [command, args, own] = commandLine(extraArgs, launch);
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  child.stderr.on('data', (chunk: Buffer) => {
    log += chunk.toString();
    process.stderr.write(chunk);
  });
  const ended = async (signal: NodeJS.Signals) => {
    if (child.exitCode !== null || child.signalCode !== null) return;
    const exited = once(child, 'exit');
    child.kill(signal);
    await exited;
  };
  const dropOwn = () => {
    if (own) dropDatabase(own);
  };
  const first = await firstLine(child).catch((error: unknown) => {
    dropOwn();
    throw error;
  });
  const match = /^listening on (127\.0\.0\.1:\d+)$/.exec(first);
  if (!match) {
    child.kill();
    dropOwn();
    throw new Error(`unexpected first line from the service: ${first}`);
  }
  return {
    baseUrl: `http://${match[1]}`,
    pid: child.pid!,
    stop: async () => {
      await ended('SIGTERM');
      dropOwn();
    },
    kill: () => ended('SIGKILL'),
    log: () => log,
  };
}

// Runs the service to its exit, for start-ups that must fail; kills it if it starts serving.
export async function runToExit(
  extraArgs: string[],
  launch: Launch = {},
): Promise<{ code: number | null; stdout: string; stderr: string }> {
  const [command, args, own] = commandLine(extraArgs, launch);
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let stdout = '';
  let stderr = '';
  child.stdout.on('data', (chunk: Buffer) => {
    stdout += chunk.toString();
    if (stdout.includes('listening on')) child.kill('SIGTERM');
  });
  child.stderr.on('data', (chunk: Buffer) => (stderr += chunk.toString()));
  const [code] = (await once(child, 'close')) as [number | null];
  if (own) dropDatabase(own);
  return { code, stdout, stderr };
}

export async function callApi(
  baseUrl: string,
  method: string,
  path: string,
  body?: unknown,
  token?: string,
): Promise<{ status: number; json: Record<string, unknown> }> {
  const headers: Record<string, string> = { 'Content-Type': 'application/json' };
  if (token) headers.Authorization = `Bearer ${token}`;
  const response = await fetch(baseUrl + path, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  return {
    status: response.status,
    json: text ? (JSON.parse(text) as Record<string, unknown>) : {},
  };
}

// Where the realtime client connects (`ws://…/realtime/v1`) and the key it presents.
export async function realtimeEndpoint(
  baseUrl: string,
  token: string,
): Promise<{ url: string; anonKey: string }> {
  const config = await callApi(baseUrl, 'GET', '/api/realtime/config', undefined, token);
  if (config.status !== 200) throw new Error(`realtime config failed: ${config.status}`);
  return {
    url: `${String(config.json.url).replace(/^http/, 'ws')}/realtime/v1`,
    anonKey: String(config.json.anonKey),
  };
}

export async function authenticate(
  baseUrl: string,
  mode: 'signin' | 'signup',
  email: string,
  password = 'clip-sync-pass',
): Promise<Session> {
  const { status, json } = await callApi(baseUrl, 'POST', '/api/extension/auth', {
    mode,
    email,
    password,
  });
  if (status !== 200) throw new Error(`${mode} failed: ${JSON.stringify(json)}`);
  return json as unknown as Session;
}

// Runs an admin command ("vault enable EMAIL", …) on a data folder, or on the database that
// `storage` flags name, with `input` on standard input. Rejects with the command's error output
// when it fails.
export function runServiceAdmin(
  storage: string | readonly string[],
  args: string[],
  input = '',
): Promise<void> {
  const where = typeof storage === 'string' ? ['--data', storage] : storage;
  return new Promise((resolve, reject) => {
    const child = spawn(serviceBinary(), [...where, ...args], {
      stdio: ['pipe', 'ignore', 'pipe'],
    });
    let errors = '';
    child.stderr.on('data', (chunk: Buffer) => (errors += chunk.toString()));
    child.once('error', reject);
    child.once('exit', (code) =>
      code === 0 ? resolve() : reject(new Error(`admin ${args.join(' ')} failed: ${errors}`)),
    );
    child.stdin.on('error', () => undefined);
    child.stdin.end(input);
  });
}

// The rows of a query on the SQLite file of a data folder, read with the sqlite3 tool. Rejects
// when the tool fails (a bad query, no such file).
export function queryServiceDatabase(
  dataDir: string,
  sql: string,
): Promise<Record<string, unknown>[]> {
  const file = resolve(dataDir, 'ferrowyn-service.sqlite3');
  return new Promise((done, reject) => {
    const child = spawn('sqlite3', ['-json', file, sql], { stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    let errors = '';
    child.stdout.on('data', (chunk: Buffer) => (output += chunk.toString()));
    child.stderr.on('data', (chunk: Buffer) => (errors += chunk.toString()));
    child.once('error', reject);
    child.once('exit', (code) => {
      if (code !== 0) return reject(new Error(`sqlite3 failed: ${errors}`));
      done(output.trim() === '' ? [] : (JSON.parse(output) as Record<string, unknown>[]));
    });
  });
}
