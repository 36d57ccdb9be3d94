// The page's realtime channel as seen on its WebSocket: whether the service has accepted a join.
import type { Page } from 'playwright-core';

// A reply frame: [join ref, ref, topic, "phx_reply", { status, response }].
function isAcceptedJoin(text: string): boolean {
  let frame: unknown;
  try {
    frame = JSON.parse(text);
  } catch {
    return false;
  }
  if (!Array.isArray(frame) || frame.length !== 5) return false;
  const [joinRef, ref, topic, event, payload] = frame as unknown[];
  return (
    event === 'phx_reply' &&
    joinRef !== null &&
    joinRef === ref &&
    typeof topic === 'string' &&
    topic.startsWith('realtime:') &&
    (payload as { status?: unknown } | null)?.status === 'ok'
  );
}

// Starts watching the sockets the page opens from now on (so call it before the sign-in); the
// answer tells whether one of them has had a channel join accepted.
export function watchRealtimeJoins(page: Page): () => boolean {
  let joined = false;
  page.on('websocket', (socket) => {
    socket.on('framereceived', ({ payload }) => {
      if (typeof payload === 'string' && isAcceptedJoin(payload)) joined = true;
    });
  });
  return () => joined;
}
