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
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} > 0)); then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "setup: installing ${missing[*]}"
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
