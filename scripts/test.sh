#!/usr/bin/env bash
# Sets up the machine, builds and runs every test suite: the native build, then the
# same suites built with AddressSanitizer and UndefinedBehaviorSanitizer, then the Windows
# cross build (mingw-w64) with its suites run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
for preset in native native-sanitize; do
  echo "=== $preset ==="
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

echo "=== windows ==="
bash scripts/windows/build-deps.sh >/dev/null   # cached after the first run on a machine
cmake --preset windows
cmake --build --preset windows -j "$jobs"
bash scripts/windows/ctest-wine.sh --preset windows -j "$jobs"
