#!/usr/bin/env bash
# Builds every fuzzer of this folder with clang in BUILD_DIR and runs each for SECONDS seconds,
# starting from its seed corpus (the files under fuzz/corpus/ and those make_seeds writes).
# Fails on the first crash, leak, sanitizer report, input slower than 10 s, single allocation
# over 512 MB or process over 2 GB.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-10}

# Some fuzzers hand every input to a parser that reads files by name: memory-backed files keep
# them fast.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DHALVRIN_SANITIZE=ON -DHALVRIN_FUZZ=ON >/dev/null

fuzzers=()
for source in "$root"/fuzz/*_fuzzer.cpp; do
  fuzzers+=("$(basename "$source" .cpp)")
done
cmake --build "$build" --target make_seeds "${fuzzers[@]}"
rm -rf "$build/seeds"
"$build/fuzz/make_seeds" "$build/seeds"

for name in "${fuzzers[@]}"; do
  found=$(mktemp -d)  # new inputs go here, never into the seed corpus
  seeds=()
  for dir in "$root/fuzz/corpus/$name" "$build/seeds/$name"; do
    [ -d "$dir" ] && seeds+=("$dir")
  done
  echo "== $name for ${seconds}s"
  status=0
  "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -malloc_limit_mb=512 \
    -rss_limit_mb=2048 -print_final_stats=1 "$found" "${seeds[@]}" 2>&1 | tail -n 30 || status=$?
  rm -rf "$found"
  [ "$status" -eq 0 ] || exit "$status"
done
