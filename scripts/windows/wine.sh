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
exec wine "$@"
