// Benchmarks of the secret detector: the per-copy verdict and the worst hostile 100 kB input.
import { bench, describe } from 'vitest';
import { assessSensitivity, detectSecrets, EXTRA_SECRET_RULES } from '../src/secrets';
import { adversarialInputs, extraRuleHostileInputs } from '../src/secrets/fixtures.test-support';

const host = globalThis as unknown as {
  readonly performance: { now(): number };
  readonly console: { log(...values: unknown[]): void };
};

function medianMs(run: () => unknown, rounds: number): number {
  const times: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const t0 = host.performance.now();
    run();
    times.push(host.performance.now() - t0);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)] ?? 0;
}

/** About 10 kB of notes, shell lines and code of the kind people copy, without secrets. */
function ordinaryText(): string {
  const lines = [
    'Meeting notes: ship the 4.2 release on Thursday, 10:30 in room 1204.',
    'git commit -m "Fix the off-by-one in the pager" && git push origin main',
    'const total = items.reduce((sum, item) => sum + item.price * item.qty, 0);',
    'SELECT id, name FROM customers WHERE created_at > now() - interval 7 day;',
    'Order #2024-11-05 shipped; tracking 1Z999AA10123456784, ETA 3-5 days.',
    'export API_URL=https://api.example.com/v2 # staging override',
    'The quick brown fox jumps over the lazy dog, 1234 5678 times a day.',
    '<div class="card"><h2>{title}</h2><p>{summary}</p></div>',
  ];
  let text = '';
  for (let i = 0; text.length < 10_000; i++) text += (lines[i % lines.length] ?? '') + '\n';
  return text.slice(0, 10_000);
}

const ordinary = ordinaryText();
const hostile = adversarialInputs();
const perInput = hostile.map(({ name, text }) => ({
  name,
  text,
  ms: medianMs(() => detectSecrets(text), 7),
}));
perInput.sort((a, b) => b.ms - a.ms);
const worst = perInput[0] ?? { name: 'none', text: '', ms: 0 };

// The capture pipeline adds the extra rules: every hostile input against them too.
const withExtra = { customRules: EXTRA_SECRET_RULES };
const extraPerInput = [...hostile, ...extraRuleHostileInputs()].map(({ name, text }) => ({
  name,
  ms: medianMs(() => detectSecrets(text, withExtra), 7),
}));
extraPerInput.sort((a, b) => b.ms - a.ms);
const extraWorst = extraPerInput[0] ?? { name: 'none', ms: 0 };

// The straightforward JWT pattern on a 20 kB slice of the worst JWT input, against the scanner.
const jwtPattern = /\beyJ[A-Za-z0-9_-]{8,}\.eyJ[A-Za-z0-9_-]{8,}\.[A-Za-z0-9_-]{10,}\b/g;
const jwtSlice = 'eyJ-'.repeat(5_000);
const backtrackingMs = medianMs(() => jwtSlice.match(jwtPattern), 3);
const scannerMs = medianMs(() => detectSecrets(jwtSlice, { includePii: false }), 7);

host.console.log(
  [
    `assessSensitivity, 10 kB ordinary text: median ${medianMs(() => assessSensitivity(ordinary), 51).toFixed(3)} ms (target <= 1 ms)`,
    `detectSecrets, worst of ${perInput.length} hostile 100 kB inputs: ${worst.name}, median ${worst.ms.toFixed(2)} ms (target <= 50 ms)`,
    ...perInput.slice(0, 5).map(({ name, ms }) => `  ${ms.toFixed(2).padStart(7)} ms  ${name}`),
    `with the extra rules, worst of ${extraPerInput.length} hostile 100 kB inputs: ${extraWorst.name}, median ${extraWorst.ms.toFixed(2)} ms`,
    `assessSensitivity with the extra rules, 10 kB ordinary text: median ${medianMs(() => assessSensitivity(ordinary, withExtra), 51).toFixed(3)} ms`,
    `20 kB of "eyJ-": backtracking JWT pattern ${backtrackingMs.toFixed(1)} ms, whole scan ${scannerMs.toFixed(2)} ms (${(backtrackingMs / scannerMs).toFixed(0)}x)`,
  ].join('\n'),
);

describe('secret detector', () => {
  bench('assessSensitivity, 10 kB ordinary text', () => {
    assessSensitivity(ordinary);
  });

  bench(`detectSecrets, worst hostile 100 kB input (${worst.name})`, () => {
    detectSecrets(worst.text);
  });
});
