#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when missing. It says
# in one line what it installs; apt's own output goes to build/deps.log.
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=(g++ cmake make pkg-config libsdl2-dev libsqlite3-dev libtomlplusplus-dev libstb-dev
      fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev libgl-dev
      libgl1-mesa-dri libglx-mesa0 xvfb xauth clang-format clang-tidy espeak-ng
      libtinygltf-dev python3 parallel)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "deps: run as root (or with sudo) to install: ${missing[*]}" >&2
        exit 1
    fi
    mkdir -p build
    log=build/deps.log
    echo "deps: installing ${#missing[@]} Debian package(s): ${missing[*]} (log: $log)"
    export DEBIAN_FRONTEND=noninteractive
    if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
        >"$log" 2>&1; then
        tail -20 "$log" >&2
        echo "deps: installing failed; the whole log is in $log" >&2
        exit 1
    fi
fi
