#!/usr/bin/env bash
# A Wine prefix whose display is set to a given number of dots per inch, for the tests that show
# the editor at that setting (each setting has a prefix of its own, so tests at different settings
# can run at the same time):
#   scripts/windows/wine-dpi-prefix.sh start PREFIX DPI   make it (once: ~700 MB, ~30 s) or reuse
#                                                         it, and start its persistent server
#   scripts/windows/wine-dpi-prefix.sh stop PREFIX        stop its server
# The setting is the prefix's HKCU\Control Panel\Desktop\LogPixels. HOME is taken from the
# environment (tests give a folder in the build tree: Wine links Desktop and Documents into it).
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
action=${1:?start or stop}
prefix=${2:?prefix folder}
export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES-mscoree,mshtml=}"

case "$action" in
  stop)
    wineserver -k >/dev/null 2>&1 || true
    ;;
  start)
    dpi=${3:?dots per inch}
    mkdir -p "$prefix" "${HOME:?}"
    # A persistent server first, then wineboot finishing the prefix before any test runs (see
    # ctest-wine.sh); the stop step ends the server.
    # (Its output goes nowhere: whoever waits for this script's output would wait for it.)
    wineserver -p </dev/null >/dev/null 2>&1
    stamp="$prefix/.zt-ready"
    if [ -f "$stamp" ]; then
      bash "$repo/scripts/windows/wine.sh" wineboot </dev/null >/dev/null 2>&1
    else
      bash "$repo/scripts/windows/wine.sh" wineboot -i </dev/null >/dev/null 2>&1
      touch "$stamp"
    fi
    # Set every time: a run that switched it for a moment (vst3host --dpi) may have been cut off.
    bash "$repo/scripts/windows/wine.sh" reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
      /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
    echo "wine-dpi-prefix: $prefix ready at $dpi dpi"
    ;;
  *)
    echo "usage: $0 start PREFIX DPI | stop PREFIX" >&2
    exit 2
    ;;
esac
