#!/usr/bin/env bash
# Builds everything and runs every test (core headless, windows offscreen), then the same under
# the address and undefined-behaviour sanitizers, then each fuzz target for half a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/sanitize.sh
bash scripts/fuzz.sh
