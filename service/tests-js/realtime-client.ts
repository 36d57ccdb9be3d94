// The real npm realtime client as the service's tests use it: connect with a session, subscribe
// to a user's clips, and wait for the changes one by one.
import {
  RealtimeClient,
  type RealtimeChannel,
  type WebSocketLikeConstructor,
} from '@supabase/realtime-js';
import WebSocket from 'ws';

import { realtimeEndpoint } from './service-process';

export interface Change {
  eventType: string;
  new: Record<string, unknown>;
  old: Record<string, unknown>;
}

export async function connectRealtime(
  baseUrl: string,
  token: string,
  heartbeat?: { intervalMs: number; onStatus: (status: string) => void },
): Promise<RealtimeClient> {
  const { url, anonKey } = await realtimeEndpoint(baseUrl, token);
  const client = new RealtimeClient(url, {
    params: { apikey: anonKey },
    transport: WebSocket as unknown as WebSocketLikeConstructor,
    ...(heartbeat && {
      heartbeatIntervalMs: heartbeat.intervalMs,
      heartbeatCallback: (status: string) => heartbeat.onStatus(status),
    }),
  });
  await client.setAuth(token);
  return client;
}

// Subscribes and resolves with the final status ("SUBSCRIBED" or an error status); `onStatus`
// hears every status after that too, such as "CLOSED" when the service closes the channel.
export function subscribe(
  client: RealtimeClient,
  name: string,
  filter: string,
  onChange: (change: Change) => void,
  onStatus?: (status: string) => void,
): Promise<{ channel: RealtimeChannel; status: string }> {
  return new Promise((resolve) => {
    const channel = client
      .channel(name)
      .on(
        'postgres_changes',
        { event: '*', schema: 'public', table: 'clips', filter },
        (payload: Change) => onChange(payload),
      )
      .subscribe((status) => {
        onStatus?.(status);
        if (status !== 'CLOSED') resolve({ channel, status });
      });
  });
}

// Collects changes and lets a test wait for the next one.
export function changeQueue() {
  const seen: Change[] = [];
  const waiters: ((change: Change) => void)[] = [];
  return {
    push(change: Change) {
      const waiter = waiters.shift();
      if (waiter) waiter(change);
      else seen.push(change);
    },
    next(): Promise<Change> {
      const ready = seen.shift();
      if (ready) return Promise.resolve(ready);
      return new Promise((resolve) => waiters.push(resolve));
    },
    pending: () => seen.length,
  };
}

// One sync upload item as the desktop client builds it.
export const item = (content: string, hash: string) => ({
  content,
  content_hash: hash,
  source_domain: 'desktop:linux',
  copied_at: new Date().toISOString(),
  clip_type: 'text',
  metadata: null,
  collection_id: null,
  tags: ['desktop'],
});
