#!/usr/bin/env bash
# Runs every libFuzzer binary of a fuzz build for a bounded time each.
# Usage: fuzz/run-fuzzers.sh BUILD_DIR [SECONDS_PER_FUZZER]   (default 60 seconds)
# The build dir comes from: cmake -S . -B BUILD_DIR -DBUILD_FUZZERS=ON
#   -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
# For fuzz_NAME it uses, when present: fuzz_NAME_seeds (writes a starting corpus),
# fuzz_NAME.dict, and tests/unit/NAME/regressions/ (saved crash cases, read only).
# Findings land in BUILD_DIR/fuzz-runs/fuzz_NAME/artifacts/. Exits 1 if any fuzzer failed.
set -euo pipefail

if [ $# -lt 1 ]; then
  sed -n '2,8p' "$0" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=${2:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

mapfile -t fuzzers < <(find "$build/fuzz" -type f -perm -u+x -name 'fuzz_*' ! -name '*_seeds' | sort)
if [ ${#fuzzers[@]} -eq 0 ]; then
  echo "run-fuzzers: no fuzzers under $build/fuzz (configure with -DBUILD_FUZZERS=ON and build)" >&2
  exit 2
fi

failed=()
for fuzzer in "${fuzzers[@]}"; do
  name=$(basename "$fuzzer")
  work="$build/fuzz-runs/$name"
  mkdir -p "$work/corpus" "$work/artifacts"
  if [ -x "${fuzzer}_seeds" ]; then "${fuzzer}_seeds" "$work/corpus"; fi

  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
           -artifact_prefix="$work/artifacts/" -print_final_stats=1)
  if [ -f "$fuzzer.dict" ]; then options+=(-dict="$fuzzer.dict"); fi
  corpora=("$work/corpus")
  regressions="$source_dir/tests/unit/${name#fuzz_}/regressions"
  if [ -d "$regressions" ]; then corpora+=("$regressions"); fi

  echo "run-fuzzers: $name for ${seconds}s"
  if ! "$fuzzer" "${options[@]}" "${corpora[@]}" > "$work/log.txt" 2>&1; then
    failed+=("$name")
    echo "run-fuzzers: $name FAILED; see $work/log.txt and $work/artifacts/" >&2
    tail -n 30 "$work/log.txt" >&2
  else
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$work/log.txt" || true
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "run-fuzzers: failed: ${failed[*]}" >&2
  exit 1
fi
echo "run-fuzzers: all ${#fuzzers[@]} fuzzer(s) ran clean"
