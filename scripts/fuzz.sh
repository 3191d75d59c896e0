#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ and runs each for a bounded time (FUZZ_SECONDS, default 10) from its seed corpus in
# tests/fuzz/corpus/NAME/. New inputs found go to build-fuzz/corpus/NAME/, never into the tree; a
# crash, leak or sanitizer report fails the run and leaves the input in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-10}
jobs=${JOBS:-$(nproc)}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOVAMETRIC_FUZZ=ON \
  -DOVAMETRIC_SANITIZE=ON -DOVAMETRIC_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
targets=()
for source in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"
mkdir -p build-fuzz/findings
status=0
passed=0
failed=0
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  mkdir -p "build-fuzz/corpus/$name"
  if ! (cd build-fuzz/findings && "../fuzz/$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 "../corpus/$name" "../../tests/fuzz/corpus/$name" \
        >"$name.log" 2>&1); then
    echo "fuzz: $target found a fault; see build-fuzz/findings/$name.log" >&2
    tail -n 40 "build-fuzz/findings/$name.log" >&2
    status=1
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
    echo "fuzz: $target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/findings/$name.log" | grep -o '[0-9]*$') runs in ${seconds}s, no finding"
  fi
done
echo "fuzz: $passed passed, $failed failed"
exit $status
