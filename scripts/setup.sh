#!/usr/bin/env bash
# Installs every Debian package that building and testing the project needs.
# Safe to run again: when everything is already installed it touches nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-numpy python3-scipy   # tools/reference: regenerates the reference fixtures
  juce-modules-source-data              # the VST3 SDK (its VST3_SDK folder only)
  libsndfile1-dev                       # the VST3 test host reads and writes WAV files
  # The Windows build: mingw-w64 (posix thread model), Wine and Xvfb to run its tests, static
  # zlib for it, and what scripts/windows/build-deps.sh needs to cross-build the others from
  # Debian source packages.
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine wine64 xvfb xauth
  dpkg-dev ca-certificates make xz-utils
)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# Debian source packages: enable deb-src once, as a copy of the main archive's entry.
need_update=0
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # deb822: the first stanza that is not the security archive, with Types: deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n" }
         /(^|\n)Types:/ && !/debian-security/ {
           n = split($0, lines, "\n")
           for (i = 1; i <= n; i++) print (lines[i] ~ /^Types:/ ? "Types: deb-src" : lines[i])
           exit
         }' /etc/apt/sources.list.d/debian.sources |
      "${sudo[@]}" tee /etc/apt/sources.list.d/zorviktarnavelle-src.sources >/dev/null
  else
    grep -E '^deb ' /etc/apt/sources.list | grep -v security | sed 's/^deb /deb-src /' |
      "${sudo[@]}" tee /etc/apt/sources.list.d/zorviktarnavelle-src.list >/dev/null
  fi
  echo "setup: enabled Debian source packages (deb-src)"
  need_update=1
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
