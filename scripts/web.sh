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
    --test) mode="test" ;;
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
# smoke test, the headers the game compiles in (toml++, stb), the font it loads and the voice
# that speaks the commentary.
pkgs=(emscripten cmake make tcl chromium python3 libtomlplusplus-dev libstb-dev libtinygltf-dev
      nlohmann-json3-dev fonts-dejavu-core xz-utils espeak-ng)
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
        # shellcheck disable=SC1091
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

# The headers the game compiles in from Debian's packages (toml++ header-only, stb).
mkdir -p "$prefix/include"
for h in toml++ stb nlohmann; do
    [ -d "$prefix/include/$h" ] || cp -r "/usr/include/$h" "$prefix/include/"
done
[ -f "$prefix/include/tiny_gltf.h" ] || cp /usr/include/tiny_gltf.h "$prefix/include/"

# The game. Debian's emcc runs its JavaScript tools with Debian's node-acorn, which a Node.js
# from elsewhere does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
echo "web: building the game for the browser (log: $log)"
{ emcmake cmake -S . -B build-web -DSKV_WEB=ON -DCMAKE_BUILD_TYPE=Release &&
  cmake --build build-web -j"$jobs"; } >>"$log" 2>&1 || fail "the web build failed"
for f in index.html index.js index.wasm index.data; do
    printf 'web: build-web/%-10s %9d bytes, %9d gzipped\n' "$f" "$(stat -c %s "build-web/$f")" \
        "$(gzip -9 -c "build-web/$f" | wc -c)"
done
[ $mode = build ] && exit 0

# Serves build-web/ until stopped (serve) or while the smoke test runs (test).
server=
stop_server() { [ -z "$server" ] || kill "$server" 2>/dev/null || true; }
trap stop_server EXIT
serve() {  # bind address, port
    python3 -m http.server "$2" --bind "$1" --directory build-web >>"$log" 2>&1 &
    server=$!
    for _ in $(seq 50); do
        python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $2), 1)" \
            2>/dev/null && return 0
        kill -0 "$server" 2>/dev/null || fail "the web server did not start on port $2"
        sleep 0.1
    done
    fail "the web server did not answer on port $2"
}

if [ $mode = test ]; then
    # puppeteer-core drives Debian's Chromium (no browser of its own is downloaded).
    modules=$deps/node/node_modules
    if [ ! -d "$modules/puppeteer-core" ]; then
        echo "web: installing puppeteer-core for the smoke test into $deps/node"
        mkdir -p "$deps/node"
        npm install --no-audit --no-fund --prefix "$deps/node" puppeteer-core@23.11.1 \
            >>"$log" 2>&1 || fail "npm install puppeteer-core failed"
    fi
    port=${PORT:-8765}
    serve 127.0.0.1 "$port"
    node scripts/web_smoke.mjs "http://127.0.0.1:$port/" "$(command -v chromium)" "$modules" \
        build-web/smoke.png
    exit $?
fi

port=${PORT:-8080}
serve 0.0.0.0 "$port"
echo "web: serving build-web/ at http://localhost:$port/"
for a in $(hostname -I 2>/dev/null); do
    case "$a" in *:*) ;; *) echo "web: on the local network: http://$a:$port/" ;; esac
done
echo "web: Ctrl+C stops the server"
wait "$server"
