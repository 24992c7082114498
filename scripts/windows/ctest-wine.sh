#!/usr/bin/env bash
# Runs ctest for a Windows cross build under Wine: arguments go to ctest unchanged, e.g.
#   scripts/windows/ctest-wine.sh --preset windows -j 8
#
# Wine needs a prefix (a new one takes a few seconds and ~700 MB): the project's own,
# $WINEPREFIX or else build/wineprefix, never ~/.wine; the tests themselves run through
# scripts/windows/wine.sh, which picks the same one. A persistent wineserver is started first,
# with wineboot finishing the prefix before any test runs, so each test costs ~0.1 s instead
# of ~3 s (a persistent server without the wineboot step makes ctest hang).
# The server is killed at the end, also on failure. Without a display, everything runs
# under a private Xvfb server, so tests that open windows work too.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"

if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@"
fi

# The same prefix and settings as the tests' emulator, scripts/windows/wine.sh.
export WINEPREFIX="${WINEPREFIX:-$repo/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES-mscoree,mshtml=}"
mkdir -p "$WINEPREFIX"

trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
start=$(date +%s)
wineserver -p
bash "$repo/scripts/windows/wine.sh" wineboot </dev/null >/dev/null 2>&1
echo "ctest-wine: Wine prefix $WINEPREFIX ready in $(($(date +%s) - start)) s"
ctest "$@"
