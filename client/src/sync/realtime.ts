// The realtime subscription to the account's clips: one client and one channel, bound to one user
// and one service, restarted when either changes, its token kept current, its changes applied.
import {
  RealtimeClient,
  type RealtimeChannel,
  type WebSocketLikeConstructor,
} from '@supabase/realtime-js';
import { fetchRealtimeConfig } from '../api';
import { createStore, type Dispose } from '../state';
import type { StoredSession } from '../storage';
import { channelName, ownRowsFilter, realtimeSocketUrl } from './channel';
import { applyRealtimeChange, readRealtimeChange } from './changes';
import { keepRefreshed, type SyncContext } from './context';

export interface RealtimeOptions {
  // The WebSocket the client uses; the page's own by default (tests in Node pass one).
  transport?: WebSocketLikeConstructor;
  // Runs each time the channel becomes subscribed, the first join and every rejoin: changes made
  // while it was away arrive only with a full sync.
  onJoined?: () => void;
}

export interface RealtimeLink {
  // Whether the channel reports itself subscribed right now.
  live(): boolean;
  // Calls `listener` whenever that changes.
  watchLive(listener: (live: boolean) => void): Dispose;
  // Ends the subscription for good (the page closes).
  dispose(): void;
}

interface Connection {
  client: RealtimeClient;
  // None until the client holds the session's token.
  channel: RealtimeChannel | null;
}

function bindingOf(session: StoredSession | null): string {
  const id = session?.user?.id;
  return id && session.serverUrl ? `${id}\n${session.serverUrl}` : '';
}

// Starts at once for the current session and follows every later change of it.
export function startRealtime(context: SyncContext, options: RealtimeOptions = {}): RealtimeLink {
  const live = createStore(false);
  let binding = '';
  let token = '';
  let generation = 0;
  let connection: Connection | null = null;

  function end(): void {
    generation += 1;
    live.update(() => false);
    const ended = connection;
    connection = null;
    if (!ended) return;
    const removed = ended.channel ? ended.client.removeChannel(ended.channel) : Promise.resolve();
    void removed.finally(() => ended.client.disconnect());
  }

  function onChange(payload: unknown): void {
    const change = readRealtimeChange(payload);
    if (!change) return;
    const { recentlyDeleted, localPins } = context;
    context.clips.apply((list) =>
      applyRealtimeChange(list, change, recentlyDeleted.holds, localPins.carry),
    );
  }

  async function begin(session: StoredSession, mine: number): Promise<void> {
    const userId = session.user.id;
    const config = await fetchRealtimeConfig(session, keepRefreshed(context.session));
    if (!config || mine !== generation) return;
    const current = context.session.get();
    if (!current?.accessToken) return;
    // This client keeps no session of its own and never renews a token: it presents the one set here.
    const client = new RealtimeClient(realtimeSocketUrl(config.url), {
      params: { apikey: config.anonKey },
      ...(options.transport ? { transport: options.transport } : {}),
    });
    const opened: Connection = { client, channel: null };
    connection = opened;
    token = current.accessToken;
    await client.setAuth(token);
    if (mine !== generation) return;
    const channel = client.channel(channelName(userId, context.deps.timers.now()));
    opened.channel = channel;
    channel
      .on(
        'postgres_changes',
        { event: '*', schema: 'public', table: 'clips', filter: ownRowsFilter(userId) },
        onChange,
      )
      .subscribe((status) => {
        if (connection?.channel !== channel) return;
        const joined = status === 'SUBSCRIBED';
        const rejoined = joined && !live.get();
        live.update(() => joined);
        if (rejoined) options.onJoined?.();
      });
  }

  function follow(session: StoredSession | null): void {
    const next = bindingOf(session);
    if (next !== binding) {
      binding = next;
      end();
      if (session && next) void begin(session, generation).catch(() => undefined);
      return;
    }
    const accessToken = session?.accessToken;
    if (connection && accessToken && accessToken !== token) {
      token = accessToken;
      void connection.client.setAuth(accessToken).catch(() => undefined);
    }
  }

  follow(context.session.get());
  const unsubscribe = context.session.subscribe(follow);
  return {
    live: live.get,
    watchLive: live.subscribe,
    dispose() {
      unsubscribe();
      binding = '';
      end();
    },
  };
}
