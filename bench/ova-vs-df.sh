#!/usr/bin/env bash
# Times ova on this computer's drives against df listing the same mounts, side by side in one run:
# each round runs each of them BATCH times, the two in turn, and the script prints the median time
# of one run of each and the ratio of the medians (the goal is 1.0 or less).
#
#   bench/ova-vs-df.sh [BUILD-DIR] [ROUNDS] [BATCH]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
rounds=${2:-21}
batch=${3:-20}
ova=$build/ova
lister=$build/tests/host_drives
for program in "$ova" "$lister"; do
  [ -x "$program" ] || { echo "ova-vs-df: $program is not built" >&2; exit 1; }
done
command -v df >/dev/null || { echo "ova-vs-df: df is not installed" >&2; exit 1; }

unset OVAMETRIC_PC  # ova reports this computer

# The mount points of ova's drives, in letter order.
mapfile -t mounts < <("$lister" | cut -d' ' -f3-)
[ ${#mounts[@]} -gt 0 ] || { echo "ova-vs-df: no drives" >&2; exit 1; }
echo "drives: ${#mounts[@]} (${mounts[*]})"

# Microseconds for BATCH runs of a command.
batch_us() {
  local start end i
  start=$EPOCHREALTIME
  for ((i = 0; i < batch; i++)); do "$@" >/dev/null 2>&1 || true; done
  end=$EPOCHREALTIME
  echo $(( (${end/./} - ${start/./}) / batch ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

ova_times=()
df_times=()
for ((round = 0; round < rounds; round++)); do
  ova_times+=("$(batch_us "$ova")")
  df_times+=("$(batch_us df -B1 --output=target,size,avail "${mounts[@]}")")
done
ova_median=$(printf '%s\n' "${ova_times[@]}" | median)
df_median=$(printf '%s\n' "${df_times[@]}" | median)
echo "rounds: $rounds of $batch runs each"
echo "ova median: ${ova_median} us"
echo "df median:  ${df_median} us"
awk -v o="$ova_median" -v d="$df_median" 'BEGIN { printf "ratio ova/df: %.2f (goal <= 1.00)\n", o / d }'
