// Holds every request the page sends until the test lets it reach the service and then lets the
// answer reach the page, so a test can script the order in which uploads, answers and syncs land.

export interface HeldRequest {
  method: string;
  path: string;
  body: string;
  // Sends the request to the service (once) and answers its parsed body; the page does not see
  // the answer yet.
  process(): Promise<unknown>;
  // Hands the answer to the page (processing the request first if need be).
  deliver(): Promise<void>;
}

export interface FetchGate {
  // Requests sent and not yet delivered, oldest first.
  readonly held: HeldRequest[];
  // Waits (up to 5 s) until a request matching `matches` is held and answers the oldest one.
  next(matches: (request: HeldRequest) => boolean): Promise<HeldRequest>;
  // Puts the page's own fetch back.
  restore(): void;
}

export function gateFetch(): FetchGate {
  const real = globalThis.fetch;
  const held: HeldRequest[] = [];
  globalThis.fetch = (input, init) =>
    new Promise<Response>((resolve, reject) => {
      const url = new URL(input instanceof Request ? input.url : String(input));
      let answer: Promise<Response> | null = null;
      const answered = () => (answer ??= real(input, init));
      const request: HeldRequest = {
        method: init?.method ?? 'GET',
        path: url.pathname + url.search,
        body: typeof init?.body === 'string' ? init.body : '',
        process: async () => (await answered()).clone().json(),
        deliver: async () => {
          held.splice(held.indexOf(request), 1);
          try {
            resolve(await answered());
          } catch (failure: unknown) {
            reject(failure);
          }
        },
      };
      held.push(request);
    });
  return {
    held,
    async next(matches) {
      const deadline = Date.now() + 5000;
      for (;;) {
        const found = held.find(matches);
        if (found) return found;
        if (Date.now() > deadline) {
          const waiting = held.map((request) => `${request.method} ${request.path}`).join(', ');
          throw new Error(`no such request was sent (held: ${waiting || 'none'})`);
        }
        await new Promise((resolve) => setTimeout(resolve, 2));
      }
    },
    restore: () => {
      globalThis.fetch = real;
    },
  };
}
