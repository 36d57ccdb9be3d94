// The /desktop/auth page in real Chromium: signs in and hands a one-time code to a loopback
// listener stand-in that speaks the desktop host's callback protocol; the code is redeemed at
// the service only once, and only with the verifier behind the link's challenge.
import { createHash, randomBytes } from 'node:crypto';
import { chromium, type Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { startCallbackStandIn as startListener } from './callback-stand-in';
import { authenticate, startService, type RunningService } from './service-process';

let service: RunningService;
let browser: Browser;

beforeAll(async () => {
  service = await startService();
  await authenticate(service.baseUrl, 'signup', 'page@example.com', 'page-password');
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  });
});

afterAll(async () => {
  await browser?.close();
  await service?.stop();
});

function pkcePair(): { verifier: string; challenge: string } {
  const verifier = randomBytes(32).toString('base64url');
  return { verifier, challenge: createHash('sha256').update(verifier).digest('base64url') };
}

async function redeem(code: unknown, verifier: string) {
  const answer = await fetch(`${service.baseUrl}/api/desktop/token`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ code, code_verifier: verifier }),
  });
  return { status: answer.status, body: (await answer.json()) as Record<string, unknown> };
}

async function signInThroughPage(
  listenerPort: number,
  state: string,
  password: string,
  challenge: string | null,
) {
  const page = await browser.newPage();
  const query = new URLSearchParams({ port: String(listenerPort), state, provider: 'google' });
  if (challenge !== null) query.set('code_challenge', challenge);
  await page.goto(`${service.baseUrl}/desktop/auth?${query.toString()}`);
  const status = page.locator('#fw-status.fw-success, #fw-status.fw-error');
  if (!(await page.isDisabled('#fw-submit'))) {
    await page.fill('#fw-email', 'page@example.com');
    await page.fill('#fw-password', password);
    await page.click('#fw-submit');
  }
  await status.waitFor();
  const result = { text: await status.textContent(), kind: await status.getAttribute('class') };
  await page.close();
  return result;
}

describe('the desktop sign-in page', () => {
  const state = 'a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718';

  it('hands over a one-time code, never the tokens, that only the verifier redeems once', async () => {
    const listener = await startListener(service.baseUrl, state);
    const { verifier, challenge } = pkcePair();
    try {
      const result = await signInThroughPage(listener.port, state, 'page-password', challenge);
      expect(result.kind).toContain('fw-success');
      expect(result.text).toContain('received the sign-in');
      expect(listener.posts).toHaveLength(1);
      const posted = listener.posts[0]!;
      expect(Object.keys(posted).sort()).toEqual(['code', 'serverUrl', 'state']);
      expect(posted).toMatchObject({ state, serverUrl: service.baseUrl });

      // Whoever caught the code at the port cannot redeem it without the app's verifier.
      const guessed = await redeem(posted.code, pkcePair().verifier);
      expect(guessed).toEqual({
        status: 400,
        body: { error: 'The code verifier does not match this sign-in code' },
      });
      const session = await redeem(posted.code, verifier);
      expect(session.status).toBe(200);
      expect(session.body).toMatchObject({
        user: { email: 'page@example.com', plan_tier: 'free', max_history_items: 200 },
      });
      expect(typeof session.body.access_token).toBe('string');
      expect(typeof session.body.refresh_token).toBe('string');
      const replayed = await redeem(posted.code, verifier);
      expect(replayed).toEqual({
        status: 400,
        body: { error: 'This sign-in code was already used' },
      });
    } finally {
      await listener.close();
    }
  });

  it("shows the app's refusal and a wrong password without posting", async () => {
    const listener = await startListener(service.baseUrl, 'another-state-entirely-0000');
    const { challenge } = pkcePair();
    try {
      const refused = await signInThroughPage(listener.port, state, 'page-password', challenge);
      expect(refused.kind).toContain('fw-error');
      expect(refused.text).toContain('Invalid state nonce');

      const wrongPassword = await signInThroughPage(
        listener.port,
        state,
        'not-the-password',
        challenge,
      );
      expect(wrongPassword.kind).toContain('fw-error');
      expect(wrongPassword.text).toContain('Invalid email or password');
      expect(listener.posts).toHaveLength(1);
    } finally {
      await listener.close();
    }
  });

  it('hands nothing over on a link without the app’s challenge', async () => {
    const listener = await startListener(service.baseUrl, state);
    try {
      const result = await signInThroughPage(listener.port, state, 'page-password', null);
      expect(result.kind).toContain('fw-error');
      expect(result.text).toContain('incomplete');
      expect(listener.posts).toEqual([]);
    } finally {
      await listener.close();
    }
  });
});
