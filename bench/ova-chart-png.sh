#!/usr/bin/env bash
# Times `ova /G` on the sample PC, headless, from its start to its chart written as a PNG: ROUNDS
# rounds of BATCH runs each; prints the median time of one run (the goal is 10 ms or less).
#
#   bench/ova-chart-png.sh [BUILD-DIR] [ROUNDS] [BATCH]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
rounds=${2:-21}
batch=${3:-10}
ova=$build/ova
[ -x "$ova" ] || { echo "ova-chart-png: $ova is not built" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export OVAMETRIC_PC=sample OVAMETRIC_DISPLAY=headless OVAMETRIC_SNAPSHOT=$scratch/chart.png
unset DISPLAY WAYLAND_DISPLAY OVAMETRIC_TRACE

"$ova" /G </dev/null >/dev/null
[ -s "$scratch/chart.png" ] || { echo "ova-chart-png: ova /G wrote no picture" >&2; exit 1; }

times=()
for ((r = 0; r < rounds; r++)); do
  start=$EPOCHREALTIME
  for ((i = 0; i < batch; i++)); do "$ova" /G </dev/null >/dev/null; done
  end=$EPOCHREALTIME
  times+=($(((${end/./} - ${start/./}) / batch)))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$((rounds / 2 + 1))p")
printf 'ova /G to a PNG: %d.%03d ms (median of %d rounds of %d runs)\n' \
  $((median / 1000)) $((median % 1000)) "$rounds" "$batch"
