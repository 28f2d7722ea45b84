#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine (as root) and builds into ./build.
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=(cmake ninja-build g++ qt6-base-dev qt6-charts-dev libgl-dev libgtest-dev libgmock-dev
      qt6-base-private-dev # a box and the window tests reach into the window system's queue
      xvfb xauth # the held clicks' tests run on X11 too (tests/OnX11.sh)
      libbenchmark-dev libjpeg62-turbo-dev libxlsxwriter-dev zlib1g-dev
      groff poppler-utils # the manual and the update notes in build/Help/, and their test
      clang libclang-rt-dev) # the sanitizer build and the fuzz targets of scripts/test.sh
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi
# --packages installs and stops (scripts/test.sh starts the sanitizer build before this build).
[[ "${1:-}" == --packages ]] && exit 0
# KV_NO_DEBUG_INFO=1 (set by .ci/run) leaves out the debug information: the same optimised code, and
# a fifth to a third less compile time per file, which CI never reads.
flags=()
if [[ "${KV_NO_DEBUG_INFO:-0}" == 1 ]]; then
  flags+=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG")
fi
# KV_UNITY_BUILD=1 (set by .ci/run) compiles the core's sources a dozen to a unit: a build made
# once takes less time, a build remade after a change to one source longer.
flags+=(-DKV_UNITY_BUILD="$([[ "${KV_UNITY_BUILD:-0}" == 1 ]] && echo ON || echo OFF)")
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}"
# The windows' moc first: ninja starts what is ready in the order the build file lists it, and
# left to it the moc step ran only once the core and its tests were compiled, with every unit of
# the windows waiting behind it.
cmake --build build -j"$(nproc)" --target kvgui_autogen
cmake --build build -j"$(nproc)"
# The benchmarks last: the program, the tools and the tests are ready before them. With
# KV_BENCH_LATER=1 they are left to the caller (scripts/test.sh builds them beside the tests).
[[ "${KV_BENCH_LATER:-0}" == 1 ]] || cmake --build build -j"$(nproc)" --target benchmarks
