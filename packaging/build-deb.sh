#!/usr/bin/env bash
# Configures BUILD_DIR with the distribution's hardening flags, builds the
# two programs and makes the Debian packages into OUT_DIR (default BUILD_DIR):
# pixanto-cli_VERSION_amd64.deb and pixanto_VERSION_amd64.deb.
#   build-deb.sh BUILD_DIR [OUT_DIR]
# The packages are reproducible: SOURCE_DATE_EPOCH (default: the time of the
# last commit) stamps every file and archive member, and the source and build
# folders' names are mapped out of the binaries, so two builds of one commit,
# in any folders, give the same bytes. A compiler launcher such as ccache is
# taken from CMAKE_CXX_COMPILER_LAUNCHER in the environment.
set -euo pipefail
(($# >= 1)) || { echo "usage: build-deb.sh BUILD_DIR [OUT_DIR]" >&2; exit 2; }
src=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1" "${2:-$1}"
build=$(cd "$1" && pwd)
out=$(cd "${2:-$1}" && pwd)

if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  if ! SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct 2>/dev/null); then
    # Not a git checkout: the date of the newest changelog entry.
    SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*  //p' "$src/packaging/changelog.in" | head -n1)" +%s)
  fi
fi
export SOURCE_DATE_EPOCH

# dpkg-buildflags maps the folder it runs in (the source) to "."; the build
# folder is mapped after it, so that its own name wins for its files. The
# compiler must see absolute paths for that: ccache's base folder would make
# them relative to the build folder (and the binaries depend on where it is).
unset CCACHE_BASEDIR
cd "$src"
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
ldflags="$(dpkg-buildflags --get LDFLAGS) -Wl,-z,relro -Wl,-z,now"
cxxflags="$cppflags $cxxflags -ffile-prefix-map=$build=build"

cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DPIXANTO_BUILD_TESTS=OFF -DPIXANTO_BUILD_BENCH=OFF >"$build/configure.log" ||
  { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j "$(nproc)" >"$build/build.log" || { tail -n 40 "$build/build.log" >&2; exit 1; }
(cd "$build" && cpack -G DEB -B "$out" >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
rm -rf "$out/_CPack_Packages"
ls "$out"/pixanto-cli_*.deb "$out"/pixanto_*.deb
