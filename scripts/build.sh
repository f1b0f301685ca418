#!/usr/bin/env bash
# Builds the three configurations: native (core, tools, unit tests, with
# sanitizers), 64-bit Windows (the build the Windows tests run) and 32-bit
# Windows (the shipped menuhost).
# Usage: scripts/build.sh [CONFIG[:TARGET,TARGET...] ...]   CONFIG: native, win64 or win32
#   scripts/build.sh                    everything of all three
#   scripts/build.sh win64:menuhost     only menuhost of the 64-bit build (and what it needs)
# ORB_BUILD_ROOT (default "build") puts the build folders elsewhere, so that two
# people working in one checkout do not share a build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
requests=("$@")
[ ${#requests[@]} -eq 0 ] && requests=(native win64 win32)
jobs="$(nproc)"
out="${ORB_BUILD_ROOT:-build}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

configure() {  # dir, extra cmake arguments... (again each time: a second run takes a moment)
  local dir="$1"
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

build() {  # dir, targets (comma-separated, may be empty)
  local dir="$1" targets=()
  [ -n "$2" ] && IFS=, read -r -a targets <<<"$2"
  cmake --build "$dir" -j "$jobs" ${targets[@]+--target "${targets[@]}"}
}

for request in "${requests[@]}"; do
  config="${request%%:*}"
  targets=""
  [ "$config" != "$request" ] && targets="${request#*:}"
  case "$config" in
    native)
      configure "$out/native" -DORB_SANITIZE=ON -DORB_BENCH=OFF
      build "$out/native" "$targets"
      ;;
    win64 | win32)
      # Windows resources are made by the native project tool, kept up to date first.
      configure "$out/native" -DORB_SANITIZE=ON -DORB_BENCH=OFF
      build "$out/native" orbproj
      triple=x86_64-w64-mingw32
      hooks=ON
      small=OFF
      # The shipped build carries no test switches, and is built for size.
      [ "$config" = win32 ] && triple=i686-w64-mingw32 && hooks=OFF && small=ON
      configure "$out/$config" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$triple.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DORB_HOST_ORBPROJ="$out/native/orbproj" -DORB_TEST_HOOKS=$hooks -DORB_SMALL=$small
      build "$out/$config" "$targets"
      ;;
    *) echo "unknown configuration $config" >&2; exit 2 ;;
  esac
done
