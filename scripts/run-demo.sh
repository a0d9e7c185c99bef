#!/usr/bin/env bash
# Installs what is missing, builds, and starts the bundled demo game from its own folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --target halvrin
cp build/src/halvrin examples/demo/halvrin
cd examples/demo
exec ./halvrin
