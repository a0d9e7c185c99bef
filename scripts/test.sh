#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# Warnings are errors here; a plain cmake build leaves them warnings (HALVRIN_WERROR).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

# A compiler cache, where one is installed, makes rebuilding a second build type cheap.
cache=()
if command -v ccache >/dev/null; then
  cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
configure() { cmake -S . -B "$1" -G Ninja -DHALVRIN_WERROR=ON "${cache[@]}" "${@:2}"; }

configure build
cmake --build build
# The build type packagers use must build too; running its tests would only repeat the ones below.
configure build-release -DCMAKE_BUILD_TYPE=Release
cmake --build build-release

ctest --test-dir build --output-on-failure -j "$(nproc)"
# Every test once more under AddressSanitizer and UndefinedBehaviorSanitizer, in a build of
# its own; the fuzz targets already ran with both above.
configure build-sanitize -DHALVRIN_SANITIZE=ON
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" -E '^fuzz_short_run$'

# And once more under ThreadSanitizer. GCC 12's runtime cannot start in an address space laid
# out with the larger randomisation of newer kernels ("unexpected memory mapping"): the tests
# run without randomisation where the system lets a process ask for that. The first report
# ends its process; every report is kept in build-tsan/tsan-reports/ and shown here.
configure build-tsan -DHALVRIN_TSAN=ON
cmake --build build-tsan
rm -f build-tsan/tsan-reports/*
fixed_layout=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  fixed_layout=(setarch "$(uname -m)" -R)
fi
"${fixed_layout[@]}" ctest --test-dir build-tsan --output-on-failure -j "$(nproc)" \
  -E '^fuzz_short_run$' || {
  cat build-tsan/tsan-reports/* 2>/dev/null
  exit 1
}
