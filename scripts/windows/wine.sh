#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's settings: the emulator that CMake's
# cross build hands to ctest and gtest_discover_tests, so that every route (the test preset,
# a plain `ctest --test-dir build/windows`, test discovery) uses the project's own prefix and
# never creates or changes the user's ~/.wine.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$repo/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES-mscoree,mshtml=}"   # no Mono/Gecko install prompts
mkdir -p "$WINEPREFIX"

# Without address-space randomisation. Debian's wine64 loader is a non-PIE program at
# 0x7d000000 without Wine's preloader, so a randomised brk heap (anywhere in the 1 GB above
# it) now and then covers 0x7ffe0000, the page Windows programs expect their shared user data
# at: the program then dies at start-up ("failed to map the shared user data: c0000018")
# before printing anything, in roughly one test run out of five.
if setarch -R true 2>/dev/null; then
  exec setarch -R wine "$@"
fi
exec wine "$@"
