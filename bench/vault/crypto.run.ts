// Vault cryptography in the app's own web view: unlocking (PBKDF2 with the service's iteration
// count, unwrapping and importing the vault key) and encrypting and decrypting a 4 kB secret,
// as medians, each beside the same library code on Node's Web Crypto in the same run. It prints
// figures and checks only that every round trip gave the secret back. FW_BENCH_UNLOCKS and
// FW_BENCH_ROUNDS change the counts.
import { build } from 'esbuild';
import * as vault from '@ferrowyn/analysis';
import { afterAll, beforeAll, expect, test } from 'vitest';
import {
  callApi,
  desktopSession,
  median,
  serviceAuthenticate,
  startServiceWithData,
  type ServiceWithData,
} from '../../e2e/harness';

const unlocks = Math.max(3, Number(process.env.FW_BENCH_UNLOCKS ?? 5));
const rounds = Math.max(20, Number(process.env.FW_BENCH_ROUNDS ?? 200));
const passphrase = 'a bench passphrase';
const ctx = desktopSession({ display: { tray: false } });

interface KeyInfo {
  vault_kdf_salt: string;
  vault_kdf_iterations: number;
  vault_wrapped_key: string;
}

interface Figures {
  unlock: number[];
  encrypt: number[];
  decrypt: number[];
  intact: boolean;
}

type Library = Pick<
  typeof vault,
  'deriveKeyEncryptionKey' | 'unwrapVaultKey' | 'importVaultKey' | 'encryptSecret' | 'decryptSecret'
>;

// Runs in Node and, serialised, in the web view: it may use only its arguments and Web Crypto.
async function measure(
  lib: Library,
  info: KeyInfo,
  phrase: string,
  unlocks: number,
  rounds: number,
) {
  const figures: Figures = { unlock: [], encrypt: [], decrypt: [], intact: true };
  let key: Awaited<ReturnType<Library['importVaultKey']>> | null = null;
  for (let i = 0; i < unlocks; i++) {
    const started = performance.now();
    const kek = await lib.deriveKeyEncryptionKey(
      phrase,
      info.vault_kdf_salt,
      info.vault_kdf_iterations,
    );
    const raw = await lib.unwrapVaultKey(info.vault_wrapped_key, kek);
    key = await lib.importVaultKey(raw);
    raw.fill(0);
    figures.unlock.push(performance.now() - started);
  }
  const secret = Array.from({ length: 4096 }, (_, i) =>
    String.fromCharCode(33 + ((i * 7) % 90)),
  ).join('');
  // The web view's clock is coarse, so each figure is the mean of a batch of 20 operations.
  for (let batch = 0; batch < rounds / 20; batch++) {
    const sealed: string[] = [];
    const t0 = performance.now();
    for (let i = 0; i < 20; i++) sealed.push(await lib.encryptSecret(secret, key!));
    const t1 = performance.now();
    for (const text of sealed) figures.intact &&= (await lib.decryptSecret(text, key!)) === secret;
    figures.encrypt.push((t1 - t0) / 20);
    figures.decrypt.push((performance.now() - t1) / 20);
  }
  return figures;
}

let service: ServiceWithData;
let info: KeyInfo;

beforeAll(async () => {
  service = await startServiceWithData();
  const email = `bench.${process.pid}@example.test`;
  const session = await serviceAuthenticate(service.baseUrl, 'signup', email);
  // The service's own default iteration count, as a user's vault gets it.
  await service.admin(['vault', 'enable', email], `${passphrase}\n`);
  const answer = await callApi(
    service.baseUrl,
    'GET',
    '/api/vault/keys',
    undefined,
    session.access_token,
  );
  info = answer.json as unknown as KeyInfo;
});

afterAll(async () => {
  await service?.stop();
});

test('unlock and 4 kB secrets in the web view and in Node', async () => {
  const bundled = await build({
    entryPoints: ['@ferrowyn/analysis'],
    bundle: true,
    write: false,
    format: 'iife',
    globalName: 'fwVaultBench',
    target: 'chrome102',
  });
  // The page evaluates the bundle inside a function: hand its result to the page's global scope.
  await ctx.page.evaluate(
    `${bundled.outputFiles[0]!.text};globalThis.fwVaultBench = fwVaultBench;`,
  );
  const inView = (await ctx.page.evaluate(
    `(${measure.toString()})(globalThis.fwVaultBench, ${JSON.stringify(info)}, ${JSON.stringify(passphrase)}, ${unlocks}, ${rounds})`,
  )) as Figures;
  const inNode = await measure(vault, info, passphrase, unlocks, rounds);
  expect(inView.intact && inNode.intact).toBe(true);

  const line = (name: string, view: number[], node: number[], digits: number) =>
    `${name.padEnd(44)} web view ${median(view).toFixed(digits).padStart(8)} ms   ` +
    `Node ${median(node).toFixed(digits).padStart(8)} ms   ratio ${(median(view) / median(node)).toFixed(2)}`;
  console.log(
    [
      `vault crypto, PBKDF2-HMAC-SHA-256 with ${info.vault_kdf_iterations} iterations (the service's default), medians:`,
      line(`unlock (derive, unwrap, import) x${unlocks}`, inView.unlock, inNode.unlock, 1),
      line(`encrypt 4 kB secret x${rounds} (batches of 20)`, inView.encrypt, inNode.encrypt, 3),
      line(`decrypt 4 kB secret x${rounds} (batches of 20)`, inView.decrypt, inNode.decrypt, 3),
    ].join('\n'),
  );
});
