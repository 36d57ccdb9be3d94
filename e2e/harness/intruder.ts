// Programs run as another local user against the app's sign-in listener, as an attacker with a
// second account on the machine would: a forged callback, and connections held open or trickled.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import type { SessionUser } from './localUser';

// Posts `body` to /callback on `port`; prints what came back before the connection closed.
const forgeScript = `
const net = require('node:net');
const [port, body] = JSON.parse(process.argv[1]);
let answer = '';
const socket = net.connect(port, '127.0.0.1', () => {
  socket.write('POST /callback HTTP/1.1\\r\\nHost: 127.0.0.1\\r\\nContent-Type: application/json\\r\\n' +
    'Content-Length: ' + Buffer.byteLength(body) + '\\r\\n\\r\\n' + body);
});
socket.on('data', (data) => { answer += data; });
socket.on('error', () => {});
socket.on('close', () => process.stdout.write(JSON.stringify({ answer }) + '\\n'));
`;

// Keeps \`count\` idle connections and one that trickles a byte a second, opening each again
// 100 ms after it is closed, until standard input ends; prints its counts on every close.
const holdScript = `
const net = require('node:net');
const [port, count] = JSON.parse(process.argv[1]);
let made = 0, closed = 0, bytes = 0, stopping = false;
const report = () => process.stdout.write(JSON.stringify({ made, closed, bytes }) + '\\n');
function open(trickle) {
  if (stopping) return;
  made += 1;
  const socket = net.connect(port, '127.0.0.1');
  let timer;
  socket.on('connect', () => {
    if (!trickle) return;
    const text = 'POST /callback HTTP/1.1\\r\\nContent-Length: 9\\r\\n';
    let at = 0;
    timer = setInterval(() => socket.write(text[at++ % text.length]), 1000);
  });
  socket.on('data', (data) => { bytes += data.length; });
  socket.on('error', () => {});
  socket.on('close', () => {
    clearInterval(timer);
    closed += 1;
    report();
    setTimeout(() => open(trickle), 100);
  });
}
for (let i = 0; i < count; i += 1) open(false);
open(true);
process.stdin.on('end', () => { stopping = true; report(); process.exit(0); });
process.stdin.resume();
`;

export interface HoldCounts {
  // Connections opened, closed by the listener, and bytes the listener sent on any of them.
  made: number;
  closed: number;
  bytes: number;
}

export interface HeldConnections {
  // The latest counts.
  counts(): HoldCounts;
  // Ends the program; resolves with its final counts.
  stop(): Promise<HoldCounts>;
}

function runAs(user: SessionUser, script: string, args: unknown) {
  return spawn(process.execPath, ['-e', script, JSON.stringify(args)], {
    uid: user.uid,
    gid: user.gid,
    cwd: '/',
    env: { PATH: '/usr/bin:/bin', LANG: 'C.UTF-8' },
    stdio: ['pipe', 'pipe', 'inherit'],
  });
}

// What the listener answered to a forged callback posted as `user` ('' when it closed unanswered).
export async function forgeCallback(
  user: SessionUser,
  port: number,
  body: Record<string, unknown>,
): Promise<string> {
  const child = runAs(user, forgeScript, [port, JSON.stringify(body)]);
  child.stdin.end();
  const lines = createInterface({ input: child.stdout });
  for await (const line of lines) return (JSON.parse(line) as { answer: string }).answer;
  throw new Error('the forged callback printed nothing');
}

export function holdConnections(user: SessionUser, port: number, count: number): HeldConnections {
  const child = runAs(user, holdScript, [port, count]);
  let latest: HoldCounts = { made: 0, closed: 0, bytes: 0 };
  createInterface({ input: child.stdout }).on('line', (line) => {
    latest = JSON.parse(line) as HoldCounts;
  });
  const exited = new Promise<void>((resolve) => child.once('exit', () => resolve()));
  return {
    counts: () => latest,
    async stop() {
      child.stdin.end();
      await exited;
      return latest;
    },
  };
}
