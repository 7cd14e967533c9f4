#!/usr/bin/env bash
# Builds the game for the browser (Emscripten, WebGL 2) and serves it on this machine.
#   scripts/web.sh           build, then serve build-web/ and print the addresses
#   scripts/web.sh --build   build build-web/index.html (+ .js, .wasm, .data) only
#   scripts/web.sh --test    build, then load the page in headless Chromium (smoke test)
# PORT=N sets the server's port (default 8080); JOBS=N the build's parallel jobs.
# SDL2 and SQLite are built once from Debian's source packages into build-web-deps/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mode=serve
case "${1:-}" in
    '') ;;
    --build) mode=build ;;
    --test) mode=test ;;
    *) echo "web: unknown option '$1' (use --build or --test)" >&2; exit 2 ;;
esac
jobs=${JOBS:-$(nproc)}
case "$jobs" in ''|*[!0-9]*|0) echo "web: JOBS must be a positive number, not '$jobs'" >&2; exit 2 ;; esac
deps=$root/build-web-deps
prefix=$deps/prefix
mkdir -p "$deps"
log=$deps/web.log
: > "$log"

# The source packages the web build compiles, with the checksums of their upstream tarballs.
sdl_version=2.26.5
sdl_tarball=libsdl2_${sdl_version}+dfsg.orig.tar.gz
sdl_sha256=b3f2c822151804125d08db94c65852f711c2e5df2145a59da120748dc32eb9c3
sqlite_version=3.40.1
sqlite_tarball=sqlite3_${sqlite_version}.orig.tar.xz
sqlite_sha256=aaa776260ab4dc976db34aa7891819484c8676b5b2783123ebc6301e2ca5d655

fail() {
    tail -30 "$log" >&2
    echo "web: $1; the whole log is in $log" >&2
    exit 1
}

# Debian packages: the compiler, the tools the SQLite amalgamation needs, the browser for the
# smoke test and the headers the game compiles in (toml++, stb), the font it loads.
pkgs=(emscripten cmake make tcl chromium python3 libtomlplusplus-dev libstb-dev fonts-dejavu-core xz-utils)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
have_src() {
    grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}
need_sources=0
[ -f "$deps/src/$sdl_tarball" ] && [ -f "$deps/src/$sqlite_tarball" ] || need_sources=1
if [ ${#missing[@]} -gt 0 ] || { [ $need_sources = 1 ] && ! have_src; }; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "web: run as root (or with sudo) to install: ${missing[*]:-} (and a deb-src entry)" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    if [ $need_sources = 1 ] && ! have_src; then
        suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
        echo "web: adding a deb-src entry for Debian $suite"
        cat > /etc/apt/sources.list.d/skarvello-deb-src.sources <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    fi
    echo "web: installing ${#missing[@]} Debian package(s): ${missing[*]:-} (log: $log)"
    { apt-get update -qq && { [ ${#missing[@]} -eq 0 ] ||
        apt-get install -y -qq --no-install-recommends "${missing[@]}"; }; } >>"$log" 2>&1 ||
        fail "installing failed"
fi

# The sources, checked against the pinned checksums.
if [ $need_sources = 1 ]; then
    echo "web: downloading the SDL2 and SQLite source packages into $deps/src"
    mkdir -p "$deps/src"
    (cd "$deps/src" && apt-get source --download-only libsdl2 sqlite3) >>"$log" 2>&1 ||
        fail "apt-get source failed"
fi
check_sum() {
    echo "$2  $deps/src/$1" | sha256sum -c --status ||
        { echo "web: $deps/src/$1 does not match its pinned sha256 $2" >&2; exit 1; }
}
check_sum "$sdl_tarball" "$sdl_sha256"
check_sum "$sqlite_tarball" "$sqlite_sha256"

# SDL2, static, once.
if [ ! -f "$prefix/lib/libSDL2.a" ]; then
    echo "web: building SDL2 $sdl_version for the browser (once)"
    rm -rf "$deps/SDL2-$sdl_version" "$deps/sdl-build"
    tar -xzf "$deps/src/$sdl_tarball" -C "$deps"
    { emcmake cmake -S "$deps/SDL2-$sdl_version" -B "$deps/sdl-build" -DCMAKE_BUILD_TYPE=Release \
          -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$prefix" &&
      cmake --build "$deps/sdl-build" -j"$jobs" && cmake --install "$deps/sdl-build"; } \
        >>"$log" 2>&1 || fail "building SDL2 failed"
fi

# The SQLite amalgamation, once (the game's build compiles it).
if [ ! -f "$prefix/sqlite/sqlite3.c" ]; then
    echo "web: making the SQLite $sqlite_version amalgamation (once)"
    rm -rf "$deps/sqlite-src"
    mkdir -p "$deps/sqlite-src" "$prefix/sqlite"
    tar -xJf "$deps/src/$sqlite_tarball" -C "$deps/sqlite-src" --strip-components=1
    { (cd "$deps/sqlite-src" && ./configure --disable-tcl && make -j"$jobs" sqlite3.c) &&
      cp "$deps/sqlite-src/sqlite3.c" "$deps/sqlite-src/sqlite3.h" "$prefix/sqlite/"; } \
        >>"$log" 2>&1 || fail "making the SQLite amalgamation failed"
fi
