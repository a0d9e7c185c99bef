#!/usr/bin/env bash
# Builds every fuzzer of this folder with clang in BUILD_DIR and runs each for SECONDS seconds,
# starting from its seed corpus. Fails on the first crash, leak, sanitizer report or timeout.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-10}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DHALVRIN_SANITIZE=ON -DHALVRIN_FUZZ=ON >/dev/null

fuzzers=()
for source in "$root"/fuzz/*_fuzzer.cpp; do
  fuzzers+=("$(basename "$source" .cpp)")
done
cmake --build "$build" --target "${fuzzers[@]}"

for name in "${fuzzers[@]}"; do
  found=$(mktemp -d)  # new inputs go here, never into the seed corpus
  echo "== $name for ${seconds}s"
  status=0
  "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    "$found" "$root/fuzz/corpus/$name" 2>&1 | tail -n 30 || status=$?
  rm -rf "$found"
  [ "$status" -eq 0 ] || exit "$status"
done
