#!/usr/bin/env bash
# Runs the window's soak for a number of virtual hours (default 24) on the plain build and prints
# its figures: the layers' counts, resident memory and allocations after the first minute.
#
#   scripts/soak.sh [HOURS] [BUILD-DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
hours=${1:-24}
build=${2:-$here/build}
[ -x "$build/tests/kova_soak" ] || { echo "soak: $build/tests/kova_soak is not built" >&2; exit 1; }
exec "$build/tests/kova_soak" "$hours"
