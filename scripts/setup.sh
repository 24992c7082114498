#!/usr/bin/env bash
# Installs every Debian package that building and testing the project needs.
# Safe to run again: when everything is already installed it touches nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  clang-format                          # scripts/test.sh checks the format of the tree
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-numpy python3-scipy   # tools/reference: regenerates the reference fixtures
  python3-mpmath                        # tools/reference: the exact-math fixture (true values)
  linux-perf                            # profiling the benchmarks (perf record / perf report)
  juce-modules-source-data              # the VST3 SDK (its VST3_SDK folder only)
  libsndfile1-dev                       # the VST3 test host reads and writes WAV files
  libpng-dev libfreetype-dev fonts-liberation  # the drawing kit: PNG images, text (Arial's substitute)
  libcairo2-dev                         # tools/imagegen draws the editor images; the native cairo overlay
  # The Windows build: mingw-w64 (posix thread model), Wine and Xvfb to run its tests, static
  # zlib for it, and what scripts/windows/build-deps.sh needs to cross-build the others from
  # Debian source packages.
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine wine64 xvfb xauth
  dpkg-dev ca-certificates make xz-utils
  # The macOS plug-in linked against GNUstep, its editor tested in an NSView under Xvfb.
  gobjc++                  # GCC's Objective-C++ front end
  libgnustep-base-dev      # Foundation
  libgnustep-gui-dev       # AppKit
  gnustep-make             # gnustep-config, which gives the build its flags
  gnustep-back0.29-cairo   # the drawing back end the smoke test's windows need
  clang                    # Apple's compiler is clang: the Objective-C++ is compiled with it too
)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# Debian source packages: enable deb-src once, as a copy of the main archive's entry.
need_update=0
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  src_file=/etc/apt/sources.list.d/zorviktarnavelle-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # deb822: the first stanza that is not the security archive, with Types: deb-src.
    src_entry=$(awk 'BEGIN { RS = ""; ORS = "\n" }
         /(^|\n)Types:/ && !/debian-security/ {
           n = split($0, lines, "\n")
           for (i = 1; i <= n; i++) print (lines[i] ~ /^Types:/ ? "Types: deb-src" : lines[i])
           exit
         }' /etc/apt/sources.list.d/debian.sources || true)
  else
    src_file=/etc/apt/sources.list.d/zorviktarnavelle-src.list
    src_entry=$(grep -sE '^deb ' /etc/apt/sources.list | grep -v security |
                sed 's/^deb /deb-src /' || true)
  fi
  if [ -n "$src_entry" ]; then
    printf '%s\n' "$src_entry" | "${sudo[@]}" tee "$src_file" >/dev/null
    echo "setup: enabled Debian source packages (deb-src)"
    need_update=1
  else
    echo "setup: no Debian archive entry found to enable deb-src from" >&2
  fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} > 0 || need_update)); then
  "${sudo[@]}" apt-get update
fi
if ((${#missing[@]} > 0)); then
  echo "setup: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
