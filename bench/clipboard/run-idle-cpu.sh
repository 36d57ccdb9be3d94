#!/usr/bin/env bash
# Idle cost, in two parts. First the clipboard watcher alone over a private Xvfb: a 1600x1600
# photo-like image on the clipboard, with the watcher woken by change notifications (the app's
# way), by its 450 ms tick alone, and by the tick rereading and encoding every time (the naive
# baseline), then text only. The image's PNG in the 1600 box is over the data-URL limit, so its
# first capture (in the warm-up) also scales it down. Then the whole app beside CopyQ (idle.run.ts:
# CPU and context switches of every thread of each process tree, D-Bus messages, in four states).
# Usage: bench/clipboard/run-idle-cpu.sh [seconds per run, default 60]
set -euo pipefail
cd "$(dirname "$0")/../.."
per_run=${1:-60}
bin=${FW_CLIPBOARD_BENCH_BIN:-build/host/src/clipboard/bench/fw_clipboard_idle_bench}
work=$(mktemp -d)
# The server picks a free display number and writes it once it accepts connections.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"

convert -seed 7 -size 1600x1600 plasma:fractal -blur 0x1 "png:$work/photo.png"
echo "image: 1600x1600 photo-like, $(stat -c %s "$work/photo.png") bytes of PNG"
xclip -selection clipboard -t image/png -i "$work/photo.png" 2>/dev/null
ours=$("$bin" --wake notify --mode remember --seconds "$per_run")
echo "with image, ours (notifications): $ours"
tick=$("$bin" --wake tick --mode remember --seconds "$per_run")
echo "with image, tick alone:           $tick"
naive=$("$bin" --wake tick --mode reread --seconds "$per_run")
echo "with image, naive (reread):       $naive"
printf 'clipboard text only\n' | xclip -selection clipboard -i 2>/dev/null
text=$("$bin" --wake notify --mode remember --seconds "$per_run")
echo "text only, ours:                  $text"

percent() { sed -E 's/.*cpu_percent_of_core=([0-9.]+).*/\1/' <<<"$1"; }
awk -v o="$(percent "$ours")" -v n="$(percent "$naive")" \
  'BEGIN { if (o > 0) printf "naive / ours CPU ratio: %.0fx\n", n / o; else print "ours used no measurable CPU" }'

kill "$xvfb" 2>/dev/null || true
source tools/node/path.sh
FW_BENCH_IDLE_SECONDS=$per_run npx vitest run --config bench/clipboard/vitest.config.ts idle.run.ts
