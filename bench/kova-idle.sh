#!/usr/bin/env bash
# What an idle kova costs: the window left alone for SECONDS at UpdateRate=1 with the sample PC,
# once on the headless display and once on the SDL display under Xvfb (with openbox when it is
# installed). Prints, for each, the wake-ups per second (voluntary and involuntary context
# switches from /proc/PID/task/*/status, all threads) and the CPU it used (time on a CPU from
# /proc/PID/task/*/schedstat, and user plus system time from /proc/PID/stat), as a share of one
# CPU and as seconds per hour.
#
#   bench/kova-idle.sh [BUILD-DIR] [SECONDS]      (WM=none: no window manager)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
seconds=${2:-20}
kova=$build/kova
[ -x "$kova" ] || { echo "kova-idle: $kova is not built" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "kova-idle: Xvfb is not installed" >&2; exit 1; }

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

mkdir -p "$scratch/runtime" "$scratch/config/ovametric" "$scratch/home"
chmod 700 "$scratch/runtime"
printf '[KOVA]\nUpdateRate=1\n' >"$scratch/config/ovametric/KOVA.INI"

# The X server picks a free display and names it on the pipe.
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb <&3
pids+=("$xvfb")
read -r number <&3
display=:$number
manager=none
if [ "${WM:-openbox}" != none ] && command -v openbox >/dev/null; then
  DISPLAY=$display HOME=$scratch/home openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  manager=openbox
  sleep 1
fi

clock_ticks=$(getconf CLK_TCK)

# Field $2 of /proc/PID/task/*/status, summed over the process's threads.
status_field() { cat /proc/"$1"/task/*/status | awk -v key="$2:" '$1 == key { n += $2 } END { print n }'; }
# Time on a CPU of all of PID's threads in nanoseconds (the scheduler's own count, finer than the
# clock ticks of user and system time).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ n += $1 } END { printf "%d", n }'; }
# User plus system time of PID (all its threads) in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure NAME DISPLAY-SETTING: starts kova, lets it settle, then counts over $seconds.
measure() {
  local name=$1 setting=$2
  env DISPLAY="$display" OVAMETRIC_DISPLAY="$setting" XDG_RUNTIME_DIR="$scratch/runtime" \
    XDG_CONFIG_HOME="$scratch/config" HOME="$scratch/home" OVAMETRIC_PC=sample \
    SDL_AUDIODRIVER=dummy "$kova" >"$scratch/$name.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  sleep 3  # start-up and the first refreshes are not idle
  local v0 n0 c0 v1 n1 c1 s0 s1
  v0=$(status_field "$pid" voluntary_ctxt_switches)
  n0=$(status_field "$pid" nonvoluntary_ctxt_switches)
  c0=$(cpu_ticks "$pid")
  s0=$(cpu_ns "$pid")
  sleep "$seconds"
  v1=$(status_field "$pid" voluntary_ctxt_switches)
  n1=$(status_field "$pid" nonvoluntary_ctxt_switches)
  c1=$(cpu_ticks "$pid")
  s1=$(cpu_ns "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v name="$name" -v s="$seconds" -v v=$((v1 - v0)) -v n=$((n1 - n0)) \
    -v c=$((c1 - c0)) -v hz="$clock_ticks" -v ns=$((s1 - s0)) 'BEGIN {
      printf "%-10s %8.1f wake-ups/s (%d voluntary, %d involuntary)  CPU %.4f %% (%.2f s/hour; user+system %.2f s/hour)\n",
        name, (v + n) / s, v, n, 100 * ns / 1e9 / s, 3600 * ns / 1e9 / s, 3600 * c / hz / s }'
}

echo "kova idle for $seconds s at UpdateRate=1, sample PC; SDL under Xvfb with $manager"
measure headless headless
measure sdl ""
