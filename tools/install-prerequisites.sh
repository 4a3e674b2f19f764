#!/usr/bin/env bash
# Installs the build prerequisites on Debian or Ubuntu when they are missing:
# as root it runs apt-get itself; otherwise it prints the command to run.
# With --fuzz it also installs clang and its libFuzzer runtime; with
# --playground, Chromium and Node.js for the playground's browser test.
set -euo pipefail

packages=(g++ cmake ninja-build bison pkg-config libgtest-dev libbenchmark-dev
  libegl-dev libgles-dev libgl-dev libegl-mesa0 libgl1-mesa-dri)
for flag in "$@"; do
  case "$flag" in
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --playground)
      packages+=(chromium)
      # A Node.js from elsewhere (with its own npm) serves as well as Debian's.
      if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
        packages+=(nodejs npm)
      fi
      ;;
    *) echo "install-prerequisites: unknown option '$flag'" >&2; exit 2 ;;
  esac
done

if ! command -v dpkg-query >/dev/null 2>&1; then
  # Not a Debian system: check the tools and leave the rest to CMake.
  for tool in g++ cmake ninja bison; do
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
