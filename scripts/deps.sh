#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when missing.
set -euo pipefail
pkgs=(g++ cmake make pkg-config libsdl2-dev libsqlite3-dev libtomlplusplus-dev libstb-dev
      fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev libgl-dev
      libgl1-mesa-dri libglx-mesa0 xvfb xauth clang-format clang-tidy espeak-ng)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "deps: installing ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "deps: run as root (or with sudo) to install: ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
