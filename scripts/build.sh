#!/usr/bin/env bash
# Sets up the machine and builds the native deliverables into build/native.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset native
cmake --build --preset native -j "$jobs"
