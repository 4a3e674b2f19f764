#!/usr/bin/env bash
# Installs esslc from a build directory into a temporary prefix, then builds and
# runs the host example against that installed copy only: once found through
# the CMake package and once through pkg-config.
#   tools/check-install.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
vertex=$(ls "$top"/examples/*.vert | head -n 1)
fragment=$(ls "$top"/examples/*.frag | head -n 1)

echo "== host example through find_package(esslc)"
cmake -S "$top/examples/host" -B "$work/cmake-host" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake-host" >/dev/null
"$work/cmake-host/esslc-host" "$vertex" "$fragment" >"$work/cmake.out"

echo "== host example through pkg-config"
cp "$top/examples/host/host.c" "$top/examples/host/Makefile" "$work/"
PKG_CONFIG_PATH="$prefix/lib/pkgconfig" make -s -C "$work" esslc-host
"$work/esslc-host" "$vertex" "$fragment" >"$work/pkg.out"

cmp "$work/cmake.out" "$work/pkg.out"
"$prefix/bin/esslc" -o "$fragment" >/dev/null
echo "install check: both discovery paths built and ran the host example"
