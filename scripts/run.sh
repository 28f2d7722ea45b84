#!/usr/bin/env bash
# Builds the program and starts it with this folder as its start folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec ./build/kalvendor-moravel
