#!/usr/bin/env bash
# Builds the libFuzzer target with clang and runs it against the instrumented bundle.
#
#   scripts/fuzz.sh [seconds] [libFuzzer options...]
#
# seconds: how long to fuzz (default 300). The build goes to build/fuzz (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer and the fuzzer's coverage in every target, ZT_FUZZ); the committed
# seeds in tools/fuzz/corpus are read, new inputs go to build/fuzz/corpus, and an input that
# fails is written to build/fuzz/artifacts/ (replay it with
# `build/fuzz/tools/fuzz/zorvik_fuzzer <file>`). libFuzzer options go behind the seconds, for
# example `-jobs=4 -workers=4` (logs in build/fuzz) or `-max_len=4096`. Not part of CI's
# pass/fail.
#
# Needs clang and its libFuzzer runtime (Debian packages clang and libclang-rt-dev), installed
# here when missing; scripts/setup.sh does not install them, as no other build uses them.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-300}
shift || true
jobs=$(nproc)
((jobs > 4)) && jobs=4

packages=(clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]} > 0)); then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "fuzz: installing ${missing[*]}"
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZT_FUZZ=ON \
  -DZT_BUILD_TESTS=OFF -DZT_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/fuzz --target zorvik_fuzzer -j "$jobs"

mkdir -p build/fuzz/corpus build/fuzz/artifacts
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
seeds=$PWD/tools/fuzz/corpus
# From the build folder, where libFuzzer also writes its fuzz-<n>.log files for -jobs=<n>.
cd build/fuzz
exec tools/fuzz/zorvik_fuzzer corpus "$seeds" -max_total_time="$seconds" \
  -artifact_prefix=artifacts/ -print_final_stats=1 "$@"
