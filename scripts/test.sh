#!/usr/bin/env bash
# Sets up the machine, builds and runs every test suite:
#   format      the tree against .clang-format
#   native      the native build's suites (its build also compiles the Objective-C++ with
#               clang -Werror, and makes the macOS plug-in against GNUstep)
#   sanitize    the same suites with AddressSanitizer and UndefinedBehaviorSanitizer
#   tsan        the suites where threads meet, with ThreadSanitizer
#   windows     the mingw-w64 cross build's suites under Wine
# Every step runs even when an earlier one failed; the script ends with the list of the steps
# that failed and a non-zero status if there were any.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1
jobs=$(nproc)
failed=()

step() {
  local name=$1
  shift
  echo "=== $name ==="
  local start=$SECONDS
  if "$@"; then
    echo "=== $name: passed in $((SECONDS - start)) s ==="
  else
    echo "=== $name: FAILED after $((SECONDS - start)) s ==="
    failed+=("$name")
  fi
}

check_format() {
  git ls-files -z '*.h' '*.cpp' '*.mm' | xargs -0 clang-format --dry-run -Werror
}

native_preset() {
  local preset=$1
  cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs" &&
    ctest --preset "$preset" -j "$jobs"
}

windows_preset() {
  bash scripts/windows/build-deps.sh >/dev/null && # cached after the first run on a machine
    cmake --preset windows && cmake --build --preset windows -j "$jobs" &&
    bash scripts/windows/ctest-wine.sh --preset windows -j "$jobs"
}

step format check_format
step native native_preset native
step sanitize native_preset native-sanitize
step tsan native_preset native-tsan
step windows windows_preset

if ((${#failed[@]} > 0)); then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All test steps passed."
