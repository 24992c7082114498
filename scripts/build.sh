#!/usr/bin/env bash
# Sets up the machine and builds the native deliverables into build/native and the Windows
# deliverables (mingw-w64 cross build) into build/windows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset native
cmake --build --preset native -j "$jobs"

bash scripts/windows/build-deps.sh >/dev/null   # cached after the first run on a machine
cmake --preset windows
cmake --build --preset windows -j "$jobs"
