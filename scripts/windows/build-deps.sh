#!/usr/bin/env bash
# Cross-builds the Windows x86-64 dependencies as static libraries from Debian source packages:
# libpng, FreeType, pixman and cairo 1.16 for the editor, libsndfile (WAV only) for the test
# host (zlib comes from libz-mingw-w64-dev).
#
#   scripts/windows/build-deps.sh                 build unless already cached; print the prefix
#   scripts/windows/build-deps.sh --print-prefix  print the prefix only, build nothing
#
# The result goes to a cache outside the checkout, one folder per key; the key names the
# upstream versions and hashes this script (every flag below), the toolchain file and the
# compiler version, so a change of any builds a new folder and an unchanged one is reused
# without any download.
# Cache root: $ZT_DEPS_CACHE, else /var/cache/zorviktarnavelle when writable, else
# $XDG_CACHE_HOME/zorviktarnavelle (~/.cache/zorviktarnavelle).
#
# The prefix holds lib/, include/, lib/pkgconfig/ and lib/cmake/ZtMingwDeps/ with imported
# targets ZtMingwDeps::zlib, ::png, ::freetype, ::pixman, ::cairo and ::sndfile (see
# cmake/FindZtMingwDeps.cmake); cmake/toolchain-mingw64.cmake also lets find_package and
# pkg-config see the prefix. Needs: dpkg-dev, deb-src enabled (scripts/setup.sh does both).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
triple=x86_64-w64-mingw32
sysroot=/usr/$triple

# name  upstream-version  orig-tarball  sha256 of the orig tarball
deps=(
  "libpng1.6 1.6.39      libpng1.6_1.6.39.orig.tar.gz      a00e9d2f2f664186e4202db9299397f851aea71b36a35e74910b8820e380d441"
  "freetype  2.12.1+dfsg freetype_2.12.1+dfsg.orig.tar.xz  7dedb6b9adf331559daea614a83b8de42a753e685ec8e1c4bdb4529eb880b0d1"
  "pixman    0.42.2      pixman_0.42.2.orig.tar.gz         ea1480efada2fd948bc75366f7c349e1c96d3297d09a3fe62626e38e234a625e"
  "cairo     1.16.0      cairo_1.16.0.orig.tar.xz          5e7b29b3f113ef870d1e3ecf8adf21f923396401604bda16d44be45e66052331"
  "libsndfile 1.2.0      libsndfile_1.2.0.orig.tar.gz      62dc4e2bcd45f6f0e89cbc3522cc90eb174dca0eef0a0d19ead289833b390cd7"
)
cflags="-O2 -g0"

if [ -n "${ZT_DEPS_CACHE:-}" ]; then
  cache_root="$ZT_DEPS_CACHE"
elif mkdir -p /var/cache/zorviktarnavelle 2>/dev/null && [ -w /var/cache/zorviktarnavelle ]; then
  cache_root=/var/cache/zorviktarnavelle
else
  cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/zorviktarnavelle"
fi

compiler_version="$($triple-gcc-posix -dumpfullversion)"
recipe_hash="$( (cat "$0" "$repo/cmake/toolchain-mingw64.cmake"; echo "$compiler_version") | sha256sum | cut -c1-12)"
versions=""
for d in "${deps[@]}"; do
  read -r name version _ <<<"$d"
  versions+="${name%%[0-9.]*}${version%%+*}-"
done
prefix="$cache_root/mingw-deps/${versions}gcc$compiler_version-$recipe_hash"

if [ "${1:-}" = "--print-prefix" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache_root/mingw-deps"
# One builder at a time; a second run waits and then finds the finished folder.
exec 9>"$cache_root/mingw-deps/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

start=$(date +%s)
jobs=$(nproc)
work="$prefix.work"
rm -rf "$prefix" "$work"
mkdir -p "$prefix" "$work/src"
log="$work/build.log"
echo "build-deps: building into $prefix (log: $log)" >&2
trap 'rc=$?; if [ $rc -ne 0 ] && [ -f "$log" ]; then
        echo "build-deps: FAILED ($rc); end of $log:" >&2; tail -n 40 "$log" >&2; fi' EXIT

# Fetch one source package and unpack it into $work/src/<name>: Debian's patched tree where
# the package is complete, the verified orig tarball otherwise.
fetch() {
  local name=$1 version=$2 orig=$3 sha=$4
  local dl="$work/dl/$name"
  mkdir -p "$dl"
  # Some files (pixman's .diff.gz) answer 404: apt-get then exits 100 but keeps what arrived.
  # "/bookworm" selects the main archive: the security suite does not serve every source file.
  (cd "$dl" && apt-get source --download-only "$name/bookworm") >>"$log" 2>&1 || true
  if [ ! -f "$dl/$orig" ]; then
    (cd "$dl" && apt-get source --download-only --tar-only "$name/bookworm") >>"$log" 2>&1 || true
  fi
  [ -f "$dl/$orig" ] || { echo "build-deps: could not download $orig" >&2; exit 1; }
  echo "$sha  $dl/$orig" | sha256sum -c --quiet - ||
    { echo "build-deps: $orig does not match its pinned sha256" >&2; exit 1; }
  local dsc
  dsc=$(ls "$dl"/*.dsc 2>/dev/null | head -n1 || true)
  if [ -n "$dsc" ] && (cd "$dl" && dpkg-source -x "$dsc" "$work/src/$name") >>"$log" 2>&1; then
    echo "build-deps: $name: Debian source package $(basename "$dsc")" >&2
  else
    rm -rf "$work/src/$name"
    mkdir -p "$work/src/$name"
    tar -xf "$dl/$orig" -C "$work/src/$name" --strip-components=1
    echo "build-deps: $name: orig tarball only" >&2
  fi
}

# Autotools trees: make the generated files newer than their inputs, so make never tries to
# rerun autoconf/automake (patches and unpacking leave the timestamps arbitrary).
settle_autotools() {
  local dir=$1
  find "$dir" \( -name configure.ac -o -name 'Makefile.am' -o -name '*.m4' \) -exec touch -d '2000-01-01' {} +
  find "$dir" \( -name aclocal.m4 -o -name configure -o -name 'Makefile.in' -o -name 'config.h.in' \) -exec touch {} +
}

cmake_dep() {
  local src=$1 build=$2
  shift 2
  cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include" "$@" >>"$log" 2>&1
  cmake --build "$build" -j "$jobs" >>"$log" 2>&1
  cmake --install "$build" >>"$log" 2>&1
}

for d in "${deps[@]}"; do
  read -r name version orig sha <<<"$d"
  fetch "$name" "$version" "$orig" "$sha"
done
src="$work/src"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$sysroot/lib/pkgconfig"
unset PKG_CONFIG_PATH

step() { echo "build-deps: $1 ($(($(date +%s) - start)) s)" >&2; }

step "libpng"
cmake_dep "$src/libpng1.6" "$work/b-png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF

step "FreeType"
cmake_dep "$src/freetype" "$work/b-freetype" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON \
  -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include"

step "pixman"
settle_autotools "$src/pixman"
(cd "$src/pixman" &&
  ./configure --host=$triple --prefix="$prefix" --disable-shared --enable-static \
    --disable-openmp --disable-gtk --disable-libpng CFLAGS="$cflags" &&
  make -C pixman -j "$jobs" install && make install-pkgconfigDATA) >>"$log" 2>&1

step "cairo"
settle_autotools "$src/cairo"
# cairo's configure adds -D_FORTIFY_SOURCE=2, which on mingw needs libssp: drop it.
sed -i '/_FORTIFY_SOURCE/d' "$src/cairo/configure"
# Static cairo for Windows: CAIRO_WIN32_STATIC_BUILD drops the dllimport decorations; the
# win32 font backend is required by the win32 surface; PNG and FreeType on; everything else
# (fontconfig, X11, Quartz, GL, PDF/PS/SVG, script, gobject) off.
(cd "$src/cairo" &&
  ./configure --host=$triple --prefix="$prefix" --disable-shared --enable-static \
    --enable-png --enable-ft --enable-win32 --enable-win32-font \
    --disable-fc --disable-xlib --disable-xlib-xrender --disable-xcb --disable-quartz \
    --disable-gl --disable-glesv2 --disable-egl --disable-glx --disable-wgl \
    --disable-ps --disable-pdf --disable-svg --disable-script --disable-interpreter \
    --disable-gobject --disable-trace --disable-symbol-lookup --disable-full-testing \
    --disable-valgrind \
    CPPFLAGS="-DCAIRO_WIN32_STATIC_BUILD=1" CFLAGS="$cflags" LIBS="-lgdi32 -lmsimg32" &&
  make -C src -j "$jobs" install) >>"$log" 2>&1

step "libsndfile"
# Uncompressed formats only: no FLAC/Ogg/Vorbis/Opus/MPEG libraries, no programs.
cmake_dep "$src/libsndfile" "$work/b-sndfile" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
  -DBUILD_TESTING=OFF -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF \
  -DINSTALL_PKGCONFIG_MODULE=ON -DINSTALL_MANPAGES=OFF

step "imported targets"
mkdir -p "$prefix/lib/cmake/ZtMingwDeps"
cat >"$prefix/lib/cmake/ZtMingwDeps/ZtMingwDepsTargets.cmake" <<EOF
# Written by scripts/windows/build-deps.sh: the cross-built static libraries as imported targets.
if(TARGET ZtMingwDeps::cairo)
  return()
endif()
set(_zt_deps "$prefix")
add_library(ZtMingwDeps::zlib STATIC IMPORTED)
set_target_properties(ZtMingwDeps::zlib PROPERTIES
  IMPORTED_LOCATION "$sysroot/lib/libz.a")
add_library(ZtMingwDeps::png STATIC IMPORTED)
set_target_properties(ZtMingwDeps::png PROPERTIES
  IMPORTED_LOCATION "\${_zt_deps}/lib/libpng16.a"
  INTERFACE_INCLUDE_DIRECTORIES "\${_zt_deps}/include"
  INTERFACE_LINK_LIBRARIES ZtMingwDeps::zlib)
add_library(ZtMingwDeps::freetype STATIC IMPORTED)
set_target_properties(ZtMingwDeps::freetype PROPERTIES
  IMPORTED_LOCATION "\${_zt_deps}/lib/libfreetype.a"
  INTERFACE_INCLUDE_DIRECTORIES "\${_zt_deps}/include/freetype2"
  INTERFACE_LINK_LIBRARIES "ZtMingwDeps::png;ZtMingwDeps::zlib")
add_library(ZtMingwDeps::pixman STATIC IMPORTED)
set_target_properties(ZtMingwDeps::pixman PROPERTIES
  IMPORTED_LOCATION "\${_zt_deps}/lib/libpixman-1.a"
  INTERFACE_INCLUDE_DIRECTORIES "\${_zt_deps}/include/pixman-1")
add_library(ZtMingwDeps::cairo STATIC IMPORTED)
set_target_properties(ZtMingwDeps::cairo PROPERTIES
  IMPORTED_LOCATION "\${_zt_deps}/lib/libcairo.a"
  INTERFACE_INCLUDE_DIRECTORIES "\${_zt_deps}/include/cairo"
  INTERFACE_COMPILE_DEFINITIONS CAIRO_WIN32_STATIC_BUILD=1
  INTERFACE_LINK_LIBRARIES "ZtMingwDeps::pixman;ZtMingwDeps::freetype;ZtMingwDeps::png;ZtMingwDeps::zlib;gdi32;msimg32;user32")
add_library(ZtMingwDeps::sndfile STATIC IMPORTED)
set_target_properties(ZtMingwDeps::sndfile PROPERTIES
  IMPORTED_LOCATION "\${_zt_deps}/lib/libsndfile.a"
  INTERFACE_INCLUDE_DIRECTORIES "\${_zt_deps}/include")
unset(_zt_deps)
EOF
for lib in libpng16.a libfreetype.a libpixman-1.a libcairo.a libsndfile.a; do
  [ -f "$prefix/lib/$lib" ] || { echo "build-deps: $lib missing after the build" >&2; exit 1; }
done

rm -rf "$work"
touch "$prefix/.complete"
step "done"
echo "$prefix"
