#!/usr/bin/env bash
# Runs a labelled secrets corpus (a folder with corpus.jsonl and its run.mjs) through the secret
# detector twice: the built-in table alone, then with the extra rules the capture pipeline adds.
# Usage: bench/secrets-corpus/run.sh CORPUS_DIR [run.mjs options, e.g. --scope spec --stress]
set -euo pipefail
corpus=${1:?usage: bench/secrets-corpus/run.sh CORPUS_DIR [options]}
shift
cd "$(dirname "$0")/../.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bundle() { npx esbuild "$1" --bundle --format=esm --platform=node --log-level=warning --outfile="$2"; }
bundle analysis/src/index.ts "$out/table.mjs"
bundle bench/secrets-corpus/withExtraRules.ts "$out/extra.mjs"
for variant in table extra; do
  echo "=== detector: $([ "$variant" = table ] && echo 'rule table alone' || echo 'rule table + extra rules')"
  node "$corpus/run.mjs" "$out/$variant.mjs" --corpus "$corpus/corpus.jsonl" "$@"
  echo
done
