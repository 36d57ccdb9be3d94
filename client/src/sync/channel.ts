// Naming and addressing of the realtime subscription to the account's clips.

// Every subscription gets a new name, so a restart never meets the old channel on the service.
export function channelName(userId: string, nowMs: number): string {
  return `desktop-clips-realtime-${userId}-${nowMs}`;
}

export function ownRowsFilter(userId: string): string {
  return `user_id=eq.${userId}`;
}

// The socket address for the realtime base URL the service hands out ("http…" becomes "ws…").
export function realtimeSocketUrl(url: string): string {
  return `${url.replace(/^http/i, 'ws').replace(/\/+$/, '')}/realtime/v1`;
}
