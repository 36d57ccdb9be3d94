#!/usr/bin/env bash
# Idle CPU of the clipboard watcher over a private Xvfb: a 1600x1600 photo-like image on the
# clipboard in the normal mode and in the reread-every-tick mode of the same binary, then text
# only. The image's PNG in the 1600 box is over the data-URL limit, so its first capture (in the
# warm-up) also scales it down. Usage: bench/clipboard/run-idle-cpu.sh [seconds per run, default 60]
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
ours=$("$bin" --mode remember --seconds "$per_run")
echo "with image, ours:  $ours"
naive=$("$bin" --mode reread --seconds "$per_run")
echo "with image, naive: $naive"
printf 'clipboard text only\n' | xclip -selection clipboard -i 2>/dev/null
text=$("$bin" --mode remember --seconds "$per_run")
echo "text only, ours:   $text"

percent() { sed -E 's/.*cpu_percent_of_core=([0-9.]+).*/\1/' <<<"$1"; }
awk -v o="$(percent "$ours")" -v n="$(percent "$naive")" \
  'BEGIN { if (o > 0) printf "naive / ours CPU ratio: %.0fx\n", n / o; else print "ours used no measurable CPU" }'
