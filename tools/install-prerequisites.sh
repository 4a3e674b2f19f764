#!/usr/bin/env bash
# Installs the build prerequisites on Debian or Ubuntu when they are missing:
# as root it runs apt-get itself; otherwise it prints the command to run.
# With --fuzz it also installs clang and its libFuzzer runtime; with --wasm,
# Emscripten, the acorn module its optimiser needs, and Node with npm (for
# the package's tests) when they are not on the PATH; with --playground,
# Chromium and Node with npm for the playground's browser test.
set -euo pipefail

packages=(g++ cmake ninja-build bison pkg-config libgtest-dev libbenchmark-dev
  libegl-dev libgles-dev libgl-dev libegl-mesa0 libgl1-mesa-dri)
tools=(g++ cmake ninja bison)
wants_node=0
for flag in "$@"; do
  case "$flag" in
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --wasm) packages+=(emscripten node-acorn); tools+=(emcc); wants_node=1 ;;
    --playground) packages+=(chromium); tools+=(chromium); wants_node=1 ;;
    *) echo "install-prerequisites: unknown option '$flag'" >&2; exit 2 ;;
  esac
done
if [ "$wants_node" = 1 ]; then
  # Node and npm may come from elsewhere than Debian; only the commands matter.
  tools+=(node npm)
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

if ! command -v dpkg-query >/dev/null 2>&1; then
  # Not a Debian system: check the tools and leave the rest to CMake.
  for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "install-prerequisites: '$tool' is missing; install it with your package manager" >&2
      exit 1
    fi
  done
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-prerequisites: missing packages: ${missing[*]}" >&2
  echo "Run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "install-prerequisites: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
