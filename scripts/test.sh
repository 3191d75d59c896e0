#!/usr/bin/env bash
# Sets up, builds and runs every test twice: a plain build in build/ and one with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/; between the two, the fuzz
# targets run for a few seconds each in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
# The fuzz targets, a few seconds each, from their seed corpora.
JOBS="$jobs" FUZZ_SECONDS="${FUZZ_SECONDS:-10}" scripts/fuzz.sh
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DOVAMETRIC_SANITIZE=ON -DOVAMETRIC_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
