#!/usr/bin/env bash
# Times two builds of ova on this computer's drives against df listing the same mounts, all three
# side by side in one run: each round runs each of them BATCH times, in turn, so that a change of
# the machine's load falls on all three alike. Prints the median time of one run of each and each
# build's ratio of medians to df (the goal is 0.85 or less on this computer's ordinary mounts).
#
#   bench/ova-builds-vs-df.sh OLD-BUILD-DIR NEW-BUILD-DIR [ROUNDS] [BATCH]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 OLD-BUILD-DIR NEW-BUILD-DIR [ROUNDS] [BATCH]" >&2; exit 2; }
old=$1/ova
new=$2/ova
rounds=${3:-31}
batch=${4:-20}
lister=$2/tests/host_drives
for program in "$old" "$new" "$lister"; do
  [ -x "$program" ] || { echo "ova-builds-vs-df: $program is not built" >&2; exit 1; }
done
command -v df >/dev/null || { echo "ova-builds-vs-df: df is not installed" >&2; exit 1; }
unset OVAMETRIC_PC  # ova reports this computer

source "$(dirname "$0")/timing.sh"
read_drive_mounts ova-builds-vs-df "$lister"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

old_times=()
new_times=()
df_times=()
for ((round = 0; round < rounds; round++)); do
  old_times+=("$(batch_us "$old")")
  new_times+=("$(batch_us "$new")")
  df_times+=("$(batch_us df -B1 --output=target,size,avail "${mounts[@]}")")
done
old_median=$(printf '%s\n' "${old_times[@]}" | median)
new_median=$(printf '%s\n' "${new_times[@]}" | median)
df_median=$(printf '%s\n' "${df_times[@]}" | median)
echo "rounds: $rounds of $batch runs each; load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "old ova median: ${old_median} us"
echo "new ova median: ${new_median} us"
echo "df median:      ${df_median} us"
awk -v o="$old_median" -v n="$new_median" -v d="$df_median" \
  'BEGIN { printf "ratio old/df: %.2f  new/df: %.2f  new/old: %.2f\n", o / d, n / d, n / o }'
