// A stand-in for the desktop host's loopback sign-in listener: CORS for one origin, 204
// preflights, a state check on POST, and every posted body recorded. For the sign-in page's
// tests, and as the trap port an attacker would hold.
import { once } from 'node:events';
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';

export interface CallbackStandIn {
  port: number;
  posts: Record<string, unknown>[];
  close: () => Promise<void>;
}

export async function startCallbackStandIn(
  allowedOrigin: string,
  expectedState: string,
): Promise<CallbackStandIn> {
  const posts: Record<string, unknown>[] = [];
  const cors = {
    'Access-Control-Allow-Origin': allowedOrigin,
    'Access-Control-Allow-Methods': 'POST, OPTIONS',
    'Access-Control-Allow-Headers': 'Content-Type',
    'Access-Control-Allow-Private-Network': 'true',
    Vary: 'Origin',
    Connection: 'close',
  };
  const answer = (response: ServerResponse, status: number, body: object) => {
    response.writeHead(status, { ...cors, 'Content-Type': 'application/json' });
    response.end(JSON.stringify(body));
  };
  const server: Server = createServer((request: IncomingMessage, response: ServerResponse) => {
    if (request.method === 'OPTIONS') {
      response.writeHead(204, cors);
      response.end();
      return;
    }
    if (request.method !== 'POST' || !request.url?.startsWith('/callback')) {
      answer(response, 404, { error: 'Not found' });
      return;
    }
    let raw = '';
    request.on('data', (chunk: Buffer) => (raw += chunk.toString('utf8')));
    request.on('end', () => {
      let body: Record<string, unknown>;
      try {
        body = JSON.parse(raw) as Record<string, unknown>;
      } catch {
        answer(response, 400, { error: 'Malformed JSON' });
        return;
      }
      posts.push(body);
      if (body.state !== expectedState) answer(response, 403, { error: 'Invalid state nonce' });
      else answer(response, 200, { success: true });
    });
  });
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  return {
    port: (server.address() as AddressInfo).port,
    posts,
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}
