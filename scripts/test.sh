#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a plain build with warnings as errors,
# then AddressSanitizer + UndefinedBehaviorSanitizer, then ThreadSanitizer for the threaded tests,
# then each fuzzer for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

bash scripts/install-deps.sh

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DCI_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

status=0
passed=0
failed=0
run_ctest() {  # run_ctest DIR TITLE [ctest options...]
  local dir=$1 title=$2; shift 2
  local log
  log=$(mktemp)
  echo "=== $title"
  if ! ctest --test-dir "$dir" --output-on-failure -j"$jobs" "$@" 2>&1 | tee "$log"; then status=1; fi
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -n "$line" ]; then
    bad=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  rm -f "$log"
}

build build/ci
run_ctest build/ci "tests"

build build/ci-asan -DCI_SANITIZE=address,undefined -DBUILD_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_ctest build/ci-asan "tests under AddressSanitizer and UndefinedBehaviorSanitizer"

build build/ci-tsan -DCI_SANITIZE=thread -DBUILD_BENCHMARKS=OFF
TSAN_OPTIONS=halt_on_error=1 run_ctest build/ci-tsan "threaded tests under ThreadSanitizer" -L threaded

if [ -x fuzz/run-fuzzers.sh ]; then
  build build/ci-fuzz -DBUILD_FUZZERS=ON -DBUILD_BENCHMARKS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  echo "=== fuzzers"
  if ! bash fuzz/run-fuzzers.sh build/ci-fuzz "${FUZZ_SECONDS:-60}"; then status=1; fi
fi

echo "totals: $passed passed, $failed failed"
exit $status
