// The API client's clock, replaceable so tests step across token deadlines instead of waiting.

export type Clock = () => number;

let clock: Clock = () => Date.now();

// Replaces the clock (milliseconds since the Unix epoch); null restores the system clock.
export function setApiClock(replacement: Clock | null): void {
  clock = replacement ?? (() => Date.now());
}

export function nowSeconds(): number {
  return Math.floor(clock() / 1000);
}

// Seconds left before `expiresAt`, or undefined when the session carries no expiry.
export function secondsLeft(expiresAt: unknown): number | undefined {
  return typeof expiresAt === 'number' ? expiresAt - nowSeconds() : undefined;
}
