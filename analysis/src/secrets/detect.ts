// Secret detection over a text and the short verdict the capture pipeline and vault use.
import { createAcceptor } from './acceptance';
import { findCardCandidates } from './card-scanner';
import { findJwts } from './jwt-scanner';
import { passesLuhn } from './luhn';
import { maskSecret } from './mask';
import { CARD_RULE, SECRET_PATTERNS, SSN_RULE } from './rules';
import type { Span } from './span';
import type {
  DetectOptions,
  SecretMatch,
  SecretPattern,
  SecretScanResult,
  SensitivityOptions,
  SensitivityReason,
  SensitivityVerdict,
} from './types';

type RuleInfo = Pick<SecretPattern, 'id' | 'provider' | 'label' | 'category' | 'kind'>;
type Finder = (text: string) => Iterable<Span>;

const SSN = /\b(?!000|666|9\d{2})(\d{3})-(?!00)(\d{2})-(?!0000)(\d{4})\b/g;

function globalCopy(pattern: RegExp): RegExp {
  return new RegExp(
    pattern.source,
    pattern.flags.includes('g') ? pattern.flags : pattern.flags + 'g',
  );
}

/** Every non-overlapping match from the start; the scan ends at the first empty match. */
function* regexSpans(pattern: RegExp, text: string): Generator<Span> {
  pattern.lastIndex = 0;
  for (let m = pattern.exec(text); m !== null && m[0].length > 0; m = pattern.exec(text)) {
    yield { start: m.index, end: m.index + m[0].length };
  }
}

function regexFinder(pattern: RegExp): Finder {
  const compiled = globalCopy(pattern);
  return (text) => regexSpans(compiled, text);
}

/** Runs the finder only when the text holds `required`, which every match contains. */
function whenPresent(required: RegExp, find: Finder): Finder {
  return (text) => (required.test(text) ? find(text) : []);
}

const ASSIGNMENT_NAMES = /API_KEY|SECRET_KEY|ACCESS_TOKEN|PRIVATE_KEY|AUTH_TOKEN|WEBHOOK_SECRET/;

// The JWT row's pattern runs in quadratic time on long dot-free runs, so a scanner that finds
// exactly the same matches stands in for it. The assignment row tries its name pattern at
// every word, so it first checks that one of its six names occurs at all.
function tableFinder(rule: SecretPattern): Finder {
  if (rule.id === 'jwt_token') return findJwts;
  if (rule.id === 'env_secret_assignment') {
    return whenPresent(ASSIGNMENT_NAMES, regexFinder(rule.pattern));
  }
  return regexFinder(rule.pattern);
}

const TABLE: readonly { readonly rule: SecretPattern; readonly find: Finder }[] =
  SECRET_PATTERNS.map((rule) => ({ rule, find: tableFinder(rule) }));

const EMPTY_RESULT: SecretScanResult = Object.freeze({
  detected: false,
  findings: Object.freeze([]),
  primary: null,
});

function finding(info: RuleInfo, text: string, span: Span, masked: string): SecretMatch {
  return {
    id: info.id,
    provider: info.provider,
    label: info.label,
    category: info.category,
    kind: info.kind,
    match: text.slice(span.start, span.end),
    masked,
    start: span.start,
    end: span.end,
  };
}

function isRowWanted(rule: SecretPattern, options: DetectOptions, ignored: ReadonlySet<string>) {
  if (ignored.has(rule.id)) return false;
  if (rule.category === 'private_key') return options.includePrivateKeys !== false;
  if (rule.category === 'api_key' || rule.category === 'jwt') {
    return options.includeApiKeys !== false;
  }
  return true;
}

function customFinder(rule: SecretPattern): Finder | null {
  return rule?.pattern instanceof RegExp ? regexFinder(rule.pattern) : null;
}

/** Scans the text as given (no trimming); absent, non-text or empty input has no findings. */
export function detectSecrets(text: unknown, given: DetectOptions = {}): SecretScanResult {
  if (typeof text !== 'string' || text.length === 0) return EMPTY_RESULT;
  const options: DetectOptions = given ?? {}; // callers outside TypeScript may pass null
  const ignored = new Set<string>(options.ignoreRuleIds ?? []);
  const acceptor = createAcceptor(text.length);
  const accepted: SecretMatch[] = [];
  const offer = (info: RuleInfo, span: Span, masked: string): void => {
    if (acceptor.offer(span)) accepted.push(finding(info, text, span, masked));
  };

  if (options.includePii !== false) {
    if (!ignored.has(CARD_RULE.id)) {
      for (const span of findCardCandidates(text)) {
        const digits = text.slice(span.start, span.end).replace(/[ -]/g, '');
        if (/^\d{13,19}$/.test(digits) && passesLuhn(digits)) {
          offer(CARD_RULE, span, maskSecret(digits, { prefixVisible: 4, suffixVisible: 4 }));
        }
      }
    }
    if (!ignored.has(SSN_RULE.id)) {
      for (const span of regexSpans(SSN, text)) {
        offer(SSN_RULE, span, '•••-••-' + text.slice(span.end - 4, span.end));
      }
    }
  }

  const rows = [
    ...TABLE,
    ...(options.customRules ?? []).map((rule) => ({ rule, find: customFinder(rule) })),
  ];
  for (const { rule, find } of rows) {
    if (find === null || !isRowWanted(rule, options, ignored)) continue;
    for (const span of find(text)) {
      offer(rule, span, maskSecret(text.slice(span.start, span.end)));
    }
  }

  if (accepted.length === 0) return EMPTY_RESULT;
  const findings = accepted.sort((a, b) => a.start - b.start);
  return { detected: true, findings, primary: findings[0] ?? null };
}

function reasonFor(primary: SecretMatch): SensitivityReason {
  if (primary.category === 'pii' && primary.id === CARD_RULE.id) return 'credit_card';
  if (primary.category === 'pii' && primary.id === SSN_RULE.id) return 'ssn';
  if (primary.category === 'private_key') return 'private_key';
  if (primary.category === 'jwt') return 'jwt';
  return 'api_token';
}

/** Whether the text holds a credential or personal data; private keys and PII always count. */
export function assessSensitivity(
  text: unknown,
  options: SensitivityOptions = {},
): SensitivityVerdict {
  const scan = detectSecrets(text, {
    includeApiKeys: options?.detectApiKeys !== false,
    includePrivateKeys: true,
    includePii: true,
    customRules: options?.customRules,
  });
  const primary = scan.primary;
  if (!scan.detected || primary === null) return { isSensitive: false };
  return {
    isSensitive: true,
    reason: reasonFor(primary),
    label: primary.label,
    provider: primary.provider,
    kind: primary.kind,
    masked: primary.masked,
  };
}
