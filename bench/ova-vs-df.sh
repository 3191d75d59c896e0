#!/usr/bin/env bash
# Times ova on this computer's drives against df listing the same mounts, side by side in one run:
# each round runs each of them BATCH times, the two in turn, and the script prints the median time
# of one run of each and the ratio of the medians (the goal is 1.0 or less).
#
# With SIBLINGS or STACKED above 0 (as root), the script runs in a private mount namespace with
# that many more tmpfs mounts: SIBLINGS side by side in one folder, STACKED one over the other on
# another, as container hosts have them.
#
#   bench/ova-vs-df.sh [BUILD-DIR] [ROUNDS] [BATCH] [SIBLINGS] [STACKED]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
rounds=${2:-21}
batch=${3:-20}
siblings=${4:-0}
stacked=${5:-0}

if (( siblings > 0 || stacked > 0 )) && [ -z "${OVA_VS_DF_MOUNTED:-}" ]; then
  exec unshare --mount --propagation private env OVA_VS_DF_MOUNTED=1 "$0" "$build" "$rounds" \
    "$batch" "$siblings" "$stacked"
fi
if [ -n "${OVA_VS_DF_MOUNTED:-}" ]; then
  scratch=$(mktemp -d)
  mount -t tmpfs -o size=1m ova-vs-df "$scratch"
  for ((i = 0; i < siblings; i++)); do
    mkdir "$scratch/s$i" && mount -t tmpfs -o size=64k ova-vs-df "$scratch/s$i"
  done
  mkdir "$scratch/stack"
  for ((i = 0; i < stacked; i++)); do mount -t tmpfs -o size=64k ova-vs-df "$scratch/stack"; done
  echo "mounts: $(wc -l </proc/self/mountinfo) lines of mountinfo ($siblings side by side, $stacked stacked)"
fi
ova=$build/ova
lister=$build/tests/host_drives
for program in "$ova" "$lister"; do
  [ -x "$program" ] || { echo "ova-vs-df: $program is not built" >&2; exit 1; }
done
command -v df >/dev/null || { echo "ova-vs-df: df is not installed" >&2; exit 1; }

unset OVAMETRIC_PC  # ova reports this computer

source "$here/bench/timing.sh"
read_drive_mounts ova-vs-df "$lister"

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
